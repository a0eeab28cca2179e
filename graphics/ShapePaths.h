#pragma once

#include <QFlags>
#include <QPainterPath>
#include <QRectF>

// Outlines in an axis-aligned rectangle. Corner names go by coordinate
// (MinXMinY is the corner at the rectangle's x and y), so they read the same
// on the flipped page, where MinY is the top.

// The turning sense of a path, named as with y growing up; on the flipped
// page a clockwise path turns counter-clockwise on screen. It matters where
// paths are combined under the winding rule.
enum class PathDirection {
    Clockwise,
    Counterclockwise,
};

enum class RoundedCorner {
    MinXMinY = 0x1,
    MaxXMinY = 0x2,
    MinXMaxY = 0x4,
    MaxXMaxY = 0x8,
};
Q_DECLARE_FLAGS(RoundedCorners, RoundedCorner)
Q_DECLARE_OPERATORS_FOR_FLAGS(RoundedCorners)

// The corner sets the side-wise callers ask for: an event bar rounds the end
// where its event starts, the end where it stops, or both.
inline constexpr RoundedCorners RoundMinXSide = RoundedCorners(RoundedCorner::MinXMinY) | RoundedCorner::MinXMaxY;
inline constexpr RoundedCorners RoundMaxXSide = RoundedCorners(RoundedCorner::MaxXMinY) | RoundedCorner::MaxXMaxY;
inline constexpr RoundedCorners RoundMinYSide = RoundedCorners(RoundedCorner::MinXMinY) | RoundedCorner::MaxXMinY;
inline constexpr RoundedCorners RoundMaxYSide = RoundedCorners(RoundedCorner::MinXMaxY) | RoundedCorner::MaxXMaxY;

// Four arcs of `radius` starting at (x + radius, maxY). The radius is not
// limited to the rectangle: callers that need that clamp it themselves.
QPainterPath roundRectPath(const QRectF &rect, qreal radius, PathDirection direction = PathDirection::Clockwise);

// Only the given corners rounded, the others square; starts at (x, y + radius).
QPainterPath roundRectPath(const QRectF &rect, qreal radius, RoundedCorners corners);

QPainterPath circleCenteredAtPoint(const QPointF &center, qreal radius);

// Everything a page could reach, under the odd-even rule: the outlines added
// to it are cut out, so as a clip it keeps drawing off them.
QPainterPath outsideOfOutlinesPath();

// The rectangle as a closed path starting at (x, maxY).
QPainterPath ovBezierPathWithRect(const QRectF &rect);

// Through the middles of the four sides, starting at the middle of the MinY side.
QPainterPath diamondPathInRect(const QRectF &rect);

// Tip at 0.85 of the height (the bottom on the page), notch at 0.3; the lobes
// reach a quarter of the width beyond each side.
QPainterPath heartPathInRect(const QRectF &rect);

// A star of `pointCount` points (fewer than 3 draw 3) inside the largest
// circle centred in the rectangle, its first point straight towards MinY.
// `concavity` is the inner radius as a fraction of the outer one.
QPainterPath starPathInRect(const QRectF &rect, int pointCount, qreal concavity);

// The same star centred on the origin, for callers that place it themselves.
QPainterPath starPathAboutOrigin(qreal outerRadius, int pointCount, qreal concavity);

// The points a star's stored parameter asks for: ten per unit, as the
// inspector's slider keeps it, counted in the parameter's own precision (0.7
// is 7). None for a parameter that is no number or not above 0; at most 100:
// more is a circle to the eye, and a damaged document asking for millions
// would only use up time.
int starPointCountForParameter(float parameter);

// The corner radius a shape of `size` has room for: `radius`, at most half
// the shorter side and never below 0. A radius that is no number takes all
// the room.
qreal limitedCornerRadius(const QSizeF &size, qreal radius);

// The bounds of all points of the path, control points included.
QRectF realBounds(const QPainterPath &path);

// New paths mirrored about the x axis (y negated) or about the y axis.
QPainterPath bezierPathFlippedVertically(const QPainterPath &path);
QPainterPath bezierPathFlippedHorizontally(const QPainterPath &path);

// A copy scaled about the centre of its bounds so that they shrink by `dx`
// on the left and right and by `dy` at the top and bottom. A flat dimension
// stays unscaled.
QPainterPath bezierPathInsetByX(const QPainterPath &path, qreal dx, qreal dy);
