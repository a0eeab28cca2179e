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

bool ElementHitTesting::hitTest(const QPointF &point, ElementSelection selection) const
{
    if (selection == ElementSelection::Selected && hitTestInControlPoint(point) != -1)
        return true;
    return m_item.geometry().visPath().contains(point);
}

int ElementHitTesting::hitTestInControlPoint(const QPointF &point) const
{
    const HandlePoints &handles = controlPoints();
    for (int i = 0; i < 8; ++i) {
        const QPointF &handle = handles[size_t(i)];
        if (point.x() >= handle.x() - HandleReach && point.x() < handle.x() + HandleReach
            && point.y() >= handle.y() - HandleReach && point.y() < handle.y() + HandleReach)
            return i;
    }
    return -1;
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
    const qreal side = 2 * HandleReach;
    return QRectF(std::floor(point.x() - HandleReach), std::floor(point.y() - HandleReach), side, side);
}

const HandlePoints &ElementHitTesting::controlPoints() const
{
    return m_item.geometry().visPoints();
}

qreal ElementHitTesting::currentAngleForControlPoint(int handle) const
{
    const HandlePoints &points = m_item.geometry().pathVisPoints();
    const QPointF center = lineIntersection(points[0], points[4], points[2], points[6]);
    const QPointF &p = points[size_t(std::clamp(handle, 0, 7))];
    return qRadiansToDegrees(std::atan2(p.y() - center.y(), p.x() - center.x()));
}
