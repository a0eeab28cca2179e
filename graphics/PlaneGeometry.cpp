#include "graphics/PlaneGeometry.h"

#include <QtMath>

#include <algorithm>
#include <limits>

namespace {

// Off at the start, on at the end; NaN compares false and so counts as off.
bool onSegment(qreal t)
{
    return t > 0 && t <= 1;
}

QTransform turnAboutNegatedCenter(const HandlePoints &points, qreal degrees)
{
    const QPointF c = handleCenter(points);
    return QTransform::fromTranslate(c.x(), c.y()) * QTransform().rotate(degrees)
        * QTransform::fromTranslate(-c.x(), -c.y());
}

} // namespace

QPointF lineIntersection(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d,
                         SegmentCrossing *crossing)
{
    const QPointF u = b - a;
    const QPointF v = d - c;
    const qreal den = v.y() * u.x() - v.x() * u.y();
    if (den == 0) {
        if (crossing)
            *crossing = SegmentCrossing::Parallel;
        return {};
    }
    const QPointF e = a - c;
    const qreal ta = (v.x() * e.y() - v.y() * e.x()) / den;
    const qreal tb = (u.x() * e.y() - u.y() * e.x()) / den;
    if (crossing) {
        const bool onFirst = onSegment(ta);
        const bool onSecond = onSegment(tb);
        *crossing = onFirst && onSecond ? SegmentCrossing::OnBoth
            : onFirst                   ? SegmentCrossing::OnFirstOnly
            : onSecond                  ? SegmentCrossing::OnSecondOnly
                                        : SegmentCrossing::OnNeither;
    }
    return a + ta * u;
}

qreal handleEdgeAngle(const HandlePoints &points)
{
    const QPointF edge = points[2] - points[0];
    return qRadiansToDegrees(std::atan2(edge.y(), edge.x()));
}

QPointF handleCenter(const HandlePoints &points)
{
    return lineIntersection(points[0], points[4], points[2], points[6]);
}

QTransform rectifyingTransform(const HandlePoints &points)
{
    return turnAboutNegatedCenter(points, -handleEdgeAngle(points));
}

QTransform unrectifyingTransform(const HandlePoints &points)
{
    return turnAboutNegatedCenter(points, handleEdgeAngle(points));
}

QRectF rectifedRectFromPoints(const HandlePoints &points)
{
    const QTransform flat = rectifyingTransform(points);
    constexpr qreal largest = std::numeric_limits<float>::max();
    qreal minX = largest, minY = largest, maxX = -largest, maxY = -largest;
    for (const QPointF &point : points) {
        const QPointF p = flat.map(point);
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

QRectF grownBy(const QRectF &rect, qreal by)
{
    return rect.adjusted(-by, -by, by, by);
}
