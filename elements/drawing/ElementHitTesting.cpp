#include "elements/drawing/ElementHitTesting.h"

#include "elements/items/DisplayItem.h"
#include "graphics/HitRegion.h"
#include "graphics/Region.h"

#include <QtMath>

#include <cmath>

ElementHitTesting::ElementHitTesting(DisplayItem &item)
    : m_item(item)
{
}

bool ElementHitTesting::hitTest(const QPointF &point, ElementSelection selection, qreal handleReach) const
{
    if (selection == ElementSelection::Selected && m_item.geometry().hitTestInControlPoint(point, handleReach) != -1)
        return true;
    return m_item.geometry().visPath().contains(point);
}

bool ElementHitTesting::intersectsRect(const QRectF &rect) const
{
    if (!rect.intersects(m_item.geometry().visBounds()))
        return false;
    const QPainterPath &outline = m_item.geometry().visPath();
    return !outline.isEmpty() && !copyShapeFromBezierPath(outline).intersected(Region(rect)).isEmpty();
}

QRectF ElementHitTesting::controlPointRect(const QPointF &point)
{
    const qreal side = 2 * ElementGeometry::HandleReach;
    return QRectF(std::floor(point.x() - ElementGeometry::HandleReach), std::floor(point.y() - ElementGeometry::HandleReach), side, side);
}

const HandlePoints &ElementHitTesting::controlPoints() const
{
    return m_item.geometry().visPoints();
}
