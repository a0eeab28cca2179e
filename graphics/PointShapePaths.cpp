#include "graphics/PointShapePaths.h"

#include "graphics/ShapePaths.h"
#include "graphics/TangentArc.h"

#include <QLineF>

#include <algorithm>

namespace {

QPainterPath polygonThrough(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    path.lineTo(d);
    path.lineTo(a);
    path.closeSubpath();
    return path;
}

// The point `distance` along the way from `from` to `to` (`from` itself when
// they coincide).
QPointF pointAlong(const QPointF &from, const QPointF &to, qreal distance)
{
    const qreal length = QLineF(from, to).length();
    return length == 0 ? from : from + (to - from) * (distance / length);
}

// A shape built in the element's rectified rectangle, laid back on its points.
QPainterPath laidOnPoints(const HandlePoints &points, const QPainterPath &flatShape)
{
    return unrectifyingTransform(points).map(flatShape);
}

} // namespace

QPainterPath pathWithPoints(const HandlePoints &points)
{
    return polygonThrough(points[0], points[2], points[4], points[6]);
}

QPainterPath diamondPathWithPoints(const HandlePoints &points)
{
    return polygonThrough(points[1], points[3], points[5], points[7]);
}

QPainterPath roundRectPathWithPoints(const HandlePoints &points, qreal radius)
{
    const QPointF &p0 = points[0], &p2 = points[2], &p4 = points[4], &p6 = points[6];
    const qreal r = limitedCornerRadius(QSizeF(QLineF(p0, p2).length(), QLineF(p0, p6).length()), radius);
    const QPointF start = pointAlong(p0, p2, r);
    QPainterPath path(start);
    appendArcFromPoint(path, p2, pointAlong(p2, p4, r), r);
    appendArcFromPoint(path, p4, pointAlong(p4, p6, r), r);
    appendArcFromPoint(path, p6, pointAlong(p6, p0, r), r);
    appendArcFromPoint(path, p0, start, r);
    path.closeSubpath();
    return path;
}

QPainterPath starPathWithPoints(const HandlePoints &points, int pointCount, qreal concavity)
{
    const qreal outerRadius
        = std::min(QLineF(points[0], points[2]).length(), QLineF(points[0], points[6]).length()) / 2;
    const QPointF c = handleCenter(points);
    const QTransform turn = QTransform().rotate(handleEdgeAngle(points)) * QTransform::fromTranslate(c.x(), c.y());
    return turn.map(starPathAboutOrigin(outerRadius, pointCount, concavity));
}

QPainterPath heartPathWithPoints(const HandlePoints &points)
{
    return laidOnPoints(points, heartPathInRect(rectifedRectFromPoints(points)));
}

QPainterPath ovalPathWithPoints(const HandlePoints &points)
{
    QPainterPath oval;
    oval.addEllipse(rectifedRectFromPoints(points));
    return laidOnPoints(points, oval);
}
