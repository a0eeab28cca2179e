#include "elements/drawing/ElementRects.h"

#include "elements/items/DisplayItem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How far the inside of a rounded corner lies from the square corner, as a
// fraction of the radius: the curve's middle, 1 - cos 45 degrees.
constexpr qreal CornerCurveInset = 1 - 0.707;

// Moved so that its centre is at the origin, its corner on half points.
QRectF centredOnOrigin(const QRectF &rect)
{
    return QRectF(std::floor(-rect.width() / 2) + 0.5, std::floor(-rect.height() / 2) + 0.5, rect.width(),
                  rect.height());
}

} // namespace

ElementRects::ElementRects(const DisplayItem &item)
    : m_item(item)
{
}

QRectF ElementRects::basePointsDisplayRect() const
{
    const ElementGeometry &geometry = m_item.geometry();
    const qreal width = std::abs(geometry.basePointXf(2) - geometry.basePointXf(0));
    const qreal height = std::abs(geometry.basePointYf(6) - geometry.basePointYf(0));
    return QRectF(geometry.basePointXf(0), geometry.basePointYf(0), width, height);
}

QRectF ElementRects::rectifiedBasePointsDisplayRect() const
{
    const ElementGeometry &geometry = m_item.geometry();
    qreal minX = std::numeric_limits<float>::max();
    qreal minY = minX;
    qreal maxX = -minX;
    qreal maxY = -minX;
    for (int i = 0; i < 8; ++i) {
        minX = std::min<qreal>(minX, geometry.basePointXf(i));
        maxX = std::max<qreal>(maxX, geometry.basePointXf(i));
        minY = std::min<qreal>(minY, geometry.basePointYf(i));
        maxY = std::max<qreal>(maxY, geometry.basePointYf(i));
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QRectF ElementRects::normalizedBasePointsDisplayRect() const
{
    return centredOnOrigin(basePointsDisplayRect());
}

QRectF ElementRects::insetRectForCornerCurvatureAndMargins(const QRectF &rect) const
{
    const qreal radius = m_item.runtimeCornerRadiusForRect(rectifiedBasePointsDisplayRect());
    const qreal curve = radius * CornerCurveInset;
    QRectF inset = rect.adjusted(curve, curve, -curve, -curve);
    inset.adjust(m_item.leftMargin(), m_item.topMargin(), -m_item.rightMargin(), -m_item.bottomMargin());
    inset.setWidth(std::max<qreal>(inset.width(), 0));
    inset.setHeight(std::max<qreal>(inset.height(), 0));
    return inset;
}

QRectF ElementRects::basePointsDisplayRectInsetForCornerCurveAndMargins() const
{
    return insetRectForCornerCurvatureAndMargins(basePointsDisplayRect());
}

QRectF ElementRects::rectifiedBasePointsDisplayRectInsetForCornerCurveAndMargins() const
{
    return insetRectForCornerCurvatureAndMargins(rectifiedBasePointsDisplayRect());
}

QRectF ElementRects::normalizedBasePointsDisplayRectInsetForCornerCurveAndMargins() const
{
    return centredOnOrigin(basePointsDisplayRectInsetForCornerCurveAndMargins());
}
