#include "graphics/ShapePaths.h"

#include "graphics/TangentArc.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr float StarPointsPerUnit = 10;
constexpr float MostStarPoints = 100;
// A rounded rectangle's start, a line and a curve's three points at each
// corner, and the line that closes it: room for them at once rather than
// grown as they come.
constexpr int RoundRectElements = 1 + 4 * (1 + 3) + 1;

} // namespace

QPainterPath starPathAboutOrigin(qreal outerRadius, int pointCount, qreal concavity)
{
    const int points = std::max(pointCount, 3);
    const qreal step = 360.0 / points;
    const QTransform halfStep = QTransform().rotate(step / 2);
    const QTransform fullStep = halfStep * halfStep;
    QPointF outer(0, -outerRadius);
    QPointF inner = halfStep.map(QPointF(0, -outerRadius * concavity));
    QPainterPath path(outer);
    for (int i = 0; i < points; ++i) {
        path.lineTo(inner);
        inner = fullStep.map(inner);
        outer = fullStep.map(outer);
        path.lineTo(outer);
    }
    path.closeSubpath();
    return path;
}

QPainterPath roundRectPath(const QRectF &rect, qreal radius, PathDirection direction)
{
    const qreal x = rect.x(), y = rect.y(), maxX = rect.right(), maxY = rect.bottom(), r = radius;
    QPainterPath path(QPointF(x + r, maxY));
    path.reserve(RoundRectElements);
    if (direction == PathDirection::Clockwise) {
        appendArcFromPoint(path, {maxX, maxY}, {maxX, maxY - r}, r);
        appendArcFromPoint(path, {maxX, y}, {maxX - r, y}, r);
        appendArcFromPoint(path, {x, y}, {x, y + r}, r);
        appendArcFromPoint(path, {x, maxY}, {x + r, maxY}, r);
    } else {
        appendArcFromPoint(path, {x, maxY}, {x, y + r}, r);
        appendArcFromPoint(path, {x, y}, {maxX - r, y}, r);
        appendArcFromPoint(path, {maxX, y}, {maxX, maxY - r}, r);
        appendArcFromPoint(path, {maxX, maxY}, {x + r, maxY}, r);
    }
    path.closeSubpath();
    return path;
}

QPainterPath roundRectPath(const QRectF &rect, qreal radius, RoundedCorners corners)
{
    const qreal x = rect.x(), y = rect.y(), maxX = rect.right(), maxY = rect.bottom(), r = radius;
    QPainterPath path(QPointF(x, y + r));
    path.reserve(RoundRectElements);
    // A square corner is only a point on the way: the side after it comes
    // with the next corner. No segment of zero length, either: a stroke's
    // mitred join on one points anywhere.
    const auto corner = [&](RoundedCorner which, const QPointF &at, const QPointF &toward) {
        if (corners.testFlag(which))
            appendArcFromPoint(path, at, toward, r);
        else if (at != path.currentPosition())
            path.lineTo(at);
    };
    corner(RoundedCorner::MinXMaxY, {x, maxY}, {maxX - r, maxY});
    corner(RoundedCorner::MaxXMaxY, {maxX, maxY}, {maxX, y + r});
    corner(RoundedCorner::MaxXMinY, {maxX, y}, {x + r, y});
    corner(RoundedCorner::MinXMinY, {x, y}, {x, maxY - r});
    path.closeSubpath();
    return path;
}

QPainterPath circleCenteredAtPoint(const QPointF &center, qreal radius)
{
    QPainterPath path;
    path.addEllipse(center, radius, radius);
    return path;
}

QPainterPath ovBezierPathWithRect(const QRectF &rect)
{
    QPainterPath path(rect.bottomLeft());
    path.lineTo(rect.bottomRight());
    path.lineTo(rect.topRight());
    path.lineTo(rect.topLeft());
    path.lineTo(rect.bottomLeft());
    path.closeSubpath();
    return path;
}

QPainterPath diamondPathInRect(const QRectF &rect)
{
    const QPointF c = rect.center();
    QPainterPath path(QPointF(c.x(), rect.y()));
    path.lineTo(rect.x(), c.y());
    path.lineTo(c.x(), rect.bottom());
    path.lineTo(rect.right(), c.y());
    path.lineTo(c.x(), rect.y());
    path.closeSubpath();
    return path;
}

QPainterPath heartPathInRect(const QRectF &rect)
{
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const QPointF tip(x + 0.5 * w, y + 0.85 * h);
    QPainterPath path(tip);
    path.cubicTo(QPointF(x - 0.25 * w, y + 0.5 * h), QPointF(x + 0.15 * w, y), QPointF(x + 0.5 * w, y + 0.3 * h));
    path.cubicTo(QPointF(x + 0.85 * w, y), QPointF(x + 1.25 * w, y + 0.5 * h), tip);
    path.closeSubpath();
    return path;
}

QPainterPath starPathInRect(const QRectF &rect, int pointCount, qreal concavity)
{
    const QPainterPath star = starPathAboutOrigin(std::min(rect.width(), rect.height()) / 2, pointCount, concavity);
    return star.translated(rect.center());
}

int starPointCountForParameter(float parameter)
{
    const float points = std::trunc(parameter * StarPointsPerUnit);
    return points > 0 ? int(std::min(points, MostStarPoints)) : 0;
}

qreal limitedCornerRadius(const QSizeF &size, qreal radius)
{
    // std::min keeps its first argument when the second is no number.
    const qreal room = std::min(size.width(), size.height()) / 2;
    return std::max(qreal(0), std::min(room, radius));
}

QRectF realBounds(const QPainterPath &path)
{
    return path.controlPointRect();
}

QPainterPath bezierPathFlippedVertically(const QPainterPath &path)
{
    return QTransform::fromScale(1, -1).map(path);
}

QPainterPath bezierPathFlippedHorizontally(const QPainterPath &path)
{
    return QTransform::fromScale(-1, 1).map(path);
}

QPainterPath bezierPathInsetByX(const QPainterPath &path, qreal dx, qreal dy)
{
    const QRectF bounds = path.boundingRect();
    const QRectF inset = bounds.adjusted(dx, dy, -dx, -dy);
    const qreal sx = bounds.width() != 0 ? inset.width() / bounds.width() : 1;
    const qreal sy = bounds.height() != 0 ? inset.height() / bounds.height() : 1;
    const QPointF c = bounds.center();
    return (QTransform::fromTranslate(-c.x(), -c.y()) * QTransform::fromScale(sx, sy)
            * QTransform::fromTranslate(c.x(), c.y()))
        .map(path);
}

QPainterPath outsideOfOutlinesPath()
{
    // Nothing on a page reaches this far.
    constexpr qreal Everywhere = 100000;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(-Everywhere, -Everywhere, 2 * Everywhere, 2 * Everywhere);
    return path;
}
