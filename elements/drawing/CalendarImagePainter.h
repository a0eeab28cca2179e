#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QScopedValueRollback>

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
// its cache then). While the picture's layout prints, or while full
// resolution is forced (PDF and PostScript output), the picture itself is
// drawn. Either way the fitting modes store the scale they used in the
// picture, without an undo step and without asking for another redraw.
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

private:
    bool drawsAtFullResolution() const;
    static qreal cacheResolution(const QPainter &painter);
    void makeCacheInRect(const QRectF &rect, const QImage &image, qreal resolution);
    void drawHighRezInRect(QPainter &painter, const QRectF &rect, const QImage &image);
    void paintPlaced(QPainter &painter, const QRectF &rect, const QImage &image);
    void storeUsedScale(std::optional<qreal> scale);

    CalendarImage &m_picture;

    static qreal s_recordingResolution;
};
