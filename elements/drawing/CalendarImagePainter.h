#pragma once

#include "graphics/PictureSource.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QScopedValueRollback>

#include <memory>
#include <optional>

class CalendarImage;
class QPainter;

// Draws a placed picture into the rectangle its owner chooses: a page
// element's inside, a day cell, an event box, the page background. The
// placement itself is graphics/ImagePlacement's.
//
// On screen the picture is scaled once into a bitmap of the rectangle's size,
// at the resolution it is shown at, and afterwards only composited; the
// bitmap is made again when the rectangle's size or that resolution changes,
// when the picture file was read again, or when the picture changed (it drops
// its cache then). The bitmap is made from pixels decoded at the size the
// picture is drawn at, never from all a camera's photo has. While the
// picture's layout prints, or while full resolution is forced (PDF and
// PostScript output), the picture is drawn by reference (PictureSource), its
// pixels decoded for the output's resolution when the output is made (a PDF
// may take a photo's file as it is). Either way the fitting modes store the
// scale they used in the picture, without an undo step and without asking
// for another redraw.
class CalendarImagePainter
{
public:
    explicit CalendarImagePainter(CalendarImage &picture);

    // Clipped to `rect` and to `clipPath` (when not empty), at the picture's
    // opacity. Without a picture nothing is drawn and the cache goes.
    void drawImageInRect(QPainter &painter, const QRectF &rect, const QPainterPath &clipPath = QPainterPath());

    // The picture as its owner shows it, for a published page: the bitmap of
    // its last drawing on screen, else the picture drawn anew into a
    // transparent bitmap of `size` points. Null when the document has no such
    // picture or there is no room.
    QImage imageAsShown(const QSizeF &size);

    // Recordings (the vector layers of page elements) have no pixels of their
    // own: for the length of the scope, pictures are cached in them at this
    // many pixels per point, and in a bitmap layer drawn straight at no fewer,
    // so that it shows them as a replay of the recording would.
    [[nodiscard]] static QScopedValueRollback<qreal> recordingAt(qreal resolution);
    // For the length of the scope (the page view's drawing), a picture whose
    // pixels for the screen are not decoded yet is decoded off the main
    // thread and drawn when they arrive; meanwhile its last drawing shows,
    // or a placeholder.
    [[nodiscard]] static QScopedValueRollback<bool> decodingForScreenLater();

private:
    // What a placement draws: the picture by reference, or pixels of it;
    // and its size in points, looked up once for a drawing.
    struct Drawn
    {
        std::shared_ptr<const PictureSource> source;
        QImage pixels;
        QSizeF nativeSize;
    };

    bool drawsAtFullResolution() const;
    static qreal cacheResolution(const QPainter &painter);
    void drawThroughCache(QPainter &painter, const QRectF &rect, const QPainterPath &clipPath, const Drawn &drawn,
                          bool reread);
    // The pixels a cache of `rect` at `resolution` is made from: none while
    // they are decoded for the screen, or when they cannot be.
    PictureSource::ShownNow pixelsForCache(const QRectF &rect, qreal resolution, const Drawn &drawn);
    void makeCacheInRect(const QRectF &rect, const Drawn &drawn, qreal resolution);
    void drawHighRezInRect(QPainter &painter, const QRectF &rect, const Drawn &drawn);
    void paintPlaced(QPainter &painter, const QRectF &rect, const Drawn &drawn);
    void paintTiles(QPainter &painter, const QRectF &rect, const Drawn &drawn);
    // Where the picture will go while its pixels are decoded.
    void drawPlaceholder(QPainter &painter, const QRectF &rect, const QSizeF &nativeSize);
    void storeUsedScale(std::optional<qreal> scale);

    CalendarImage &m_picture;

    static qreal s_recordingResolution;
    static bool s_decodingForScreenLater;
};
