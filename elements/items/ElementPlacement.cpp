#include "elements/items/ElementPlacement.h"

#include "elements/items/DisplayItem.h"

#include <cmath>

namespace {

float wholeAtLeastOne(float length)
{
    return std::max(std::floor(length), 1.0f);
}

} // namespace

ElementPlacement::ElementPlacement(DisplayItem &item)
    : m_item(item)
{
}

float ElementPlacement::x() const
{
    return std::floor(float(m_item.geometry().visBounds().left()));
}

float ElementPlacement::y() const
{
    return std::floor(float(m_item.geometry().visBounds().top()));
}

float ElementPlacement::width() const
{
    const ElementGeometry &geometry = m_item.geometry();
    return std::fabs(geometry.basePointXf(2) - geometry.basePointXf(0));
}

float ElementPlacement::height() const
{
    const ElementGeometry &geometry = m_item.geometry();
    return std::fabs(geometry.basePointYf(6) - geometry.basePointYf(0));
}

float ElementPlacement::centerX() const
{
    return float(m_item.geometry().visBounds().center().x());
}

float ElementPlacement::centerY() const
{
    return float(m_item.geometry().visBounds().center().y());
}

void ElementPlacement::setX(float x)
{
    moveTo(DisplayItem::keys().x, Qt::Horizontal, x);
}

void ElementPlacement::setY(float y)
{
    moveTo(DisplayItem::keys().y, Qt::Vertical, y);
}

void ElementPlacement::setWidth(float width)
{
    setExtent(DisplayItem::keys().width, Qt::Horizontal, width);
}

void ElementPlacement::setHeight(float height)
{
    setExtent(DisplayItem::keys().height, Qt::Vertical, height);
}

void ElementPlacement::moveTo(const PlacementKey &row, Qt::Orientation axis, float position)
{
    const float current = axis == Qt::Horizontal ? x() : y();
    const UndoableChange step(m_item, row.restoring(m_item, current), row.undoActionName());
    const float distance = position - current;
    m_item.geometry().moveBasePoints(axis == Qt::Horizontal ? QPointF(distance, 0) : QPointF(0, distance), axis);
}

void ElementPlacement::setExtent(const PlacementKey &row, Qt::Orientation axis, float length)
{
    const bool horizontal = axis == Qt::Horizontal;
    const float current = horizontal ? width() : height();
    const UndoableChange step(m_item, row.restoring(m_item, current), row.undoActionName());
    ElementGeometry &geometry = m_item.geometry();
    const auto coordinate = [&geometry, horizontal](int i) {
        return horizontal ? geometry.basePointXf(i) : geometry.basePointYf(i);
    };
    // Corner 0 and the corner across from it along the axis; the side
    // holding the larger coordinate moves.
    const float leading = coordinate(0);
    const float trailing = coordinate(horizontal ? 2 : 6);
    const float moved = std::min(leading, trailing) + wholeAtLeastOne(length);
    const std::array<int, 2> side = leading < trailing ? (horizontal ? std::array{2, 4} : std::array{4, 6})
                                                       : (horizontal ? std::array{0, 6} : std::array{0, 2});
    {
        const NestingCounter::Scope noMiddles = geometry.suppressingMiddleBasePointGen();
        const NestingCounter::Scope noPoints = geometry.suppressingPointGen();
        for (int i : side) {
            if (horizontal)
                geometry.setBasePointXf(moved, i);
            else
                geometry.setBasePointYf(moved, i);
        }
    }
    geometry.makeMiddleBasePoints();
    geometry.calcVisPoints();
}

void ElementPlacement::setCenterX(float x)
{
    m_item.setX(std::floor(x - float(m_item.geometry().visBounds().width()) * 0.5f));
}

void ElementPlacement::setCenterY(float y)
{
    m_item.setY(std::floor(y - float(m_item.geometry().visBounds().height()) * 0.5f));
}

void ElementPlacement::offset(const QPointF &delta)
{
    const auto moving = m_item.redraw().onlyMoving();
    const UndoableEdit edit = m_item.undoableEdit("DragSelectionActionName");
    ElementGeometry &geometry = m_item.geometry();
    {
        const NestingCounter::Scope noPoints = geometry.suppressingPointGen();
        geometry.moveBasePoints(delta);
        geometry.makeMiddleBasePoints();
    }
    geometry.calcVisPoints();
}

std::optional<QVariant> ElementPlacement::valueForKey(const QString &key) const
{
    const DisplayItem::Attributes &k = DisplayItem::keys();
    const std::pair<const QString &, float (ElementPlacement::*)() const> readers[] = {
        {k.x.name(), &ElementPlacement::x},         {k.y.name(), &ElementPlacement::y},
        {k.width.name(), &ElementPlacement::width}, {k.height.name(), &ElementPlacement::height},
        {k.centerX.name(), &ElementPlacement::centerX}, {k.centerY.name(), &ElementPlacement::centerY},
    };
    for (const auto &[name, read] : readers) {
        if (key == name)
            return QVariant((this->*read)());
    }
    return std::nullopt;
}
