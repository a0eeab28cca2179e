#pragma once

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <optional>

// The axis of a two-colour gradient across `rect` turned by `rotationAngle`
// degrees about its centre: through the centre at `gradientAngle` degrees to
// the rectangle's own axes, from where it leaves the outline on one side to
// where it leaves it on the other. Angle 0 runs from the MinY side to the
// MaxY side (top to bottom on the page); positive angles turn the way the
// page's rotations do. Nothing for a rectangle without area.
std::optional<QLineF> gradientAxisInRect(const QRectF &rect, qreal rotationAngle, qreal gradientAngle);

// Paints the gradient along that axis, each colour continued beyond its end,
// so it covers the painter's whole clip (further limited to `clipRect` when
// that is not null). Without any clip it covers the device, or, on a device
// without a size such as a picture recording, the turned rectangle's bounds.
// Colours mix component by component, alpha with them.
void fillGradientInRect(QPainter &painter, const QRectF &rect, qreal rotationAngle, const QColor &startColor,
                        const QColor &endColor, qreal gradientAngle, const QRectF &clipRect = QRectF());

// The fills looks and elements store, by the numbers they store.
enum class StoredFill { None = 0, Solid = 1, Gradient = 2 };
// Whether a fill hides everything under it: one opaque colour, or a gradient
// between two.
bool fillIsOpaque(StoredFill fill, const QColor &color, const QColor &endColor);

// The gradient inside the path, its axis taken from the path's bounds or from
// `gradientRect`, which lets a shape share the gradient of its element.
void fillGradientInPath(QPainter &painter, const QPainterPath &path, qreal rotationAngle, const QColor &startColor,
                        const QColor &endColor, qreal gradientAngle);
void fillGradientInPath(QPainter &painter, const QPainterPath &path, const QRectF &gradientRect, qreal rotationAngle,
                        const QColor &startColor, const QColor &endColor, qreal gradientAngle);
