#include "graphics/GradientFill.h"

#include "graphics/GraphicsLog.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Where the painting has to reach: the clip, else the device, else the rectangle.
QRectF areaToCover(const QPainter &painter, const QRectF &rect, qreal rotationAngle)
{
    if (painter.hasClipping())
        return painter.clipBoundingRect();
    const QPaintDevice *device = painter.device();
    if (device && device->devType() != QInternal::Picture && device->width() > 0 && device->height() > 0)
        return painter.worldTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    const QPointF c = rect.center();
    return (QTransform::fromTranslate(-c.x(), -c.y()) * QTransform().rotate(rotationAngle)
            * QTransform::fromTranslate(c.x(), c.y()))
        .mapRect(rect);
}

std::optional<QLinearGradient> axialGradient(const QRectF &rect, qreal rotationAngle, const QColor &startColor,
                                             const QColor &endColor, qreal gradientAngle)
{
    const std::optional<QLineF> axis = gradientAxisInRect(rect, rotationAngle, gradientAngle);
    if (!axis)
        return std::nullopt;
    QLinearGradient gradient(axis->p1(), axis->p2());
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    gradient.setColorAt(0, startColor);
    gradient.setColorAt(1, endColor);
    return gradient;
}

} // namespace

std::optional<QLineF> gradientAxisInRect(const QRectF &rect, qreal rotationAngle, qreal gradientAngle)
{
    const qreal halfWidth = rect.width() / 2;
    const qreal halfHeight = rect.height() / 2;
    if (!(halfWidth > 0) || !(halfHeight > 0)) {
        qCWarning(graphicsLog).nospace() << "gradientAxisInRect: gradient start point is not valid for angle "
                                         << gradientAngle << " in rect " << rect;
        return std::nullopt;
    }
    // In the rectangle's own frame the axis leaves through whichever pair of
    // sides it meets first; a crossing through a corner lies on both.
    const QPointF direction = QTransform().rotate(gradientAngle).map(QPointF(0, -1));
    const qreal infinite = std::numeric_limits<qreal>::infinity();
    const qreal toVertical = direction.x() != 0 ? halfWidth / std::abs(direction.x()) : infinite;
    const qreal toHorizontal = direction.y() != 0 ? halfHeight / std::abs(direction.y()) : infinite;
    const QPointF reach = direction * std::min(toVertical, toHorizontal);
    const QTransform turn = QTransform().rotate(rotationAngle);
    const QPointF c = rect.center();
    return QLineF(c + turn.map(reach), c - turn.map(reach));
}

void fillGradientInRect(QPainter &painter, const QRectF &rect, qreal rotationAngle, const QColor &startColor,
                        const QColor &endColor, qreal gradientAngle, const QRectF &clipRect)
{
    const auto gradient = axialGradient(rect, rotationAngle, startColor, endColor, gradientAngle);
    if (!gradient)
        return;
    painter.save();
    if (!clipRect.isNull())
        painter.setClipRect(clipRect, Qt::IntersectClip);
    painter.fillRect(areaToCover(painter, rect, rotationAngle), *gradient);
    painter.restore();
}

bool fillIsOpaque(StoredFill fill, const QColor &color, const QColor &endColor)
{
    switch (fill) {
    case StoredFill::Solid:
        return color.alpha() == 255;
    case StoredFill::Gradient:
        return color.alpha() == 255 && endColor.alpha() == 255;
    case StoredFill::None:
        break;
    }
    return false;
}

void fillGradientInPath(QPainter &painter, const QPainterPath &path, qreal rotationAngle, const QColor &startColor,
                        const QColor &endColor, qreal gradientAngle)
{
    fillGradientInPath(painter, path, path.boundingRect(), rotationAngle, startColor, endColor, gradientAngle);
}

// Filling the path with the gradient rather than clipping to it keeps the
// outline's edge smooth; the colours continue past the axis ends, so the
// whole path is covered either way.
void fillGradientInPath(QPainter &painter, const QPainterPath &path, const QRectF &gradientRect, qreal rotationAngle,
                        const QColor &startColor, const QColor &endColor, qreal gradientAngle)
{
    if (const auto gradient = axialGradient(gradientRect, rotationAngle, startColor, endColor, gradientAngle))
        painter.fillPath(path, *gradient);
}
