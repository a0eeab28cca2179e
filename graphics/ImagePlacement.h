#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// How a picture sits in the rectangle its owner gives it.
struct ImagePlacement
{
    // The values documents store.
    enum Mode : int {
        CenteredMode = 0, // native size, shrunk to fit only when larger; centred
        StretchedMode = 1, // stretched over the whole rectangle
        FreeMode = 2, // scaled by `scale`, placed at `offset` from the rectangle's origin
        TiledMode = 3, // native size, repeated from the rectangle's origin
        FittedMode = 4, // scaled to fit, centred
        MinXEdgeMode = 11, // as centred, against the MinX edge
        MaxXEdgeMode = 12, // as centred, against the MaxX edge
        MinYEdgeMode = 13, // as centred, against the MinY edge; any unknown mode too
        MaxYEdgeMode = 14, // as centred, against the MaxY edge
    };

    int mode = CenteredMode;
    // Free placement only.
    QPointF offset;
    qreal scale = 1;
};

// Where a picture of `imageSize` points goes inside `rect`: the rectangle it
// covers, or the whole rectangle for the stretched and tiled modes. A fitted
// picture keeps its proportions, its sides rounded to whole points. Empty for
// a picture without area.
QRectF imageRectInRect(const QRectF &rect, const QSizeF &imageSize, const ImagePlacement &placement);

// The free placement that puts a picture of `imageSize` points at the centre
// of a box of `box`, shrunk to fit when larger than the box, else at its own
// size: how an event's picture sits in the event's picture box.
ImagePlacement centredInBox(const QSizeF &box, const QSizeF &imageSize);

// The same placement as drawing uses it: the fitting modes' origin is
// rounded down to whole points (a picture drawn at its native size then
// keeps its pixels sharp), and they report the factor they used, the fitted
// one or 1 for the native size. Tiled pictures report their first tile.
struct PlacedImage
{
    QRectF rect;
    std::optional<qreal> usedScale;
};
PlacedImage placeImageInRect(const QRectF &rect, const QSizeF &imageSize, const ImagePlacement &placement);
