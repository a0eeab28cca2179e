#include "graphics/ImagePlacement.h"

#include <algorithm>
#include <cmath>

namespace {

using enum ImagePlacement::Mode;

bool isFittingMode(int mode)
{
    return mode != StretchedMode && mode != FreeMode && mode != TiledMode;
}

struct Fitted
{
    QSizeF size;
    qreal factor = 1;
};

// Mode 4 always fits; the other fitting modes only shrink a picture larger
// than the rectangle. Fitted sides are rounded to whole points.
Fitted fittedSize(const QSizeF &room, const QSizeF &imageSize, int mode)
{
    const bool larger = imageSize.width() > room.width() || imageSize.height() > room.height();
    if (mode != FittedMode && !larger)
        return {imageSize, 1};
    const qreal factor = std::min(room.width() / imageSize.width(), room.height() / imageSize.height());
    return {QSizeF(std::round(imageSize.width() * factor), std::round(imageSize.height() * factor)), factor};
}

QPointF fittedOrigin(const QRectF &rect, const QSizeF &size, int mode)
{
    const qreal centredX = rect.x() + rect.width() / 2 - size.width() / 2;
    const qreal centredY = rect.y() + rect.height() / 2 - size.height() / 2;
    switch (mode) {
    case CenteredMode:
    case FittedMode:
        return {centredX, centredY};
    case MinXEdgeMode:
        return {rect.x(), centredY};
    case MaxXEdgeMode:
        return {rect.right() - size.width(), centredY};
    case MaxYEdgeMode:
        return {centredX, rect.bottom() - size.height()};
    default:
        return {centredX, rect.y()};
    }
}

} // namespace

QRectF imageRectInRect(const QRectF &rect, const QSizeF &imageSize, const ImagePlacement &placement)
{
    if (!(imageSize.width() > 0) || !(imageSize.height() > 0))
        return {};
    switch (placement.mode) {
    case StretchedMode:
    case TiledMode:
        return rect;
    case FreeMode:
        return QRectF(rect.topLeft() + placement.offset, imageSize * placement.scale);
    default: {
        const Fitted fitted = fittedSize(rect.size(), imageSize, placement.mode);
        return QRectF(fittedOrigin(rect, fitted.size, placement.mode), fitted.size);
    }
    }
}

ImagePlacement centredInBox(const QSizeF &box, const QSizeF &imageSize)
{
    qreal factor = 1;
    if (imageSize.width() > box.width() || imageSize.height() > box.height())
        factor = std::min(box.width() / imageSize.width(), box.height() / imageSize.height());
    const QSizeF size = imageSize * factor;
    return {FreeMode, QPointF(box.width() / 2 - size.width() / 2, box.height() / 2 - size.height() / 2), factor};
}

PlacedImage placeImageInRect(const QRectF &rect, const QSizeF &imageSize, const ImagePlacement &placement)
{
    if (!(imageSize.width() > 0) || !(imageSize.height() > 0))
        return {};
    if (placement.mode == TiledMode)
        return {QRectF(rect.topLeft(), imageSize), std::nullopt};
    if (!isFittingMode(placement.mode))
        return {imageRectInRect(rect, imageSize, placement), std::nullopt};
    const Fitted fitted = fittedSize(rect.size(), imageSize, placement.mode);
    const QPointF origin = fittedOrigin(rect, fitted.size, placement.mode);
    return {QRectF(QPointF(std::floor(origin.x()), std::floor(origin.y())), fitted.size), fitted.factor};
}
