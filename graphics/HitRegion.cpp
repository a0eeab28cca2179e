#include "graphics/HitRegion.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// Truncated toward zero like the pixel grid of a hit test; coordinates far
// off any page are held at a bound instead of overflowing.
int pixelCoordinate(qreal value)
{
    constexpr qreal bound = 1 << 24;
    return std::isfinite(value) ? int(std::clamp(value, -bound, bound)) : 0;
}

} // namespace

QRegion copyRegionFromBezierPath(const QPainterPath &path)
{
    QRegion covered;
    for (const QPolygonF &subpath : path.toSubpathPolygons()) {
        QPolygon truncated;
        truncated.reserve(subpath.size());
        for (const QPointF &point : subpath)
            truncated.append(QPoint(pixelCoordinate(point.x()), pixelCoordinate(point.y())));
        covered += QRegion(truncated, Qt::OddEvenFill);
    }
    return covered;
}

Region copyShapeFromBezierPath(const QPainterPath &path)
{
    return Region::fromRegion(copyRegionFromBezierPath(path));
}
