#include "elements/drawing/CalendarImagePainter.h"

#include "elements/items/ElementLayoutServices.h"
#include "elements/items/LayoutDrawingState.h"
#include "graphics/DeviceScale.h"
#include "graphics/ImagePlacement.h"
#include "graphics/PdfPictureDrawing.h"
#include "graphics/PictureSource.h"
#include "graphics/ScopedPainterState.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/text/PageResolution.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Past this many tiles the tiles are drawn as one pattern of the picture's
// pixels, each tile small enough that they cost little.
constexpr qint64 MostTilesDrawnOneByOne = 1024;

void clipTo(QPainter &painter, const QRectF &rect, const QPainterPath &clipPath)
{
    painter.setClipRect(rect, Qt::IntersectClip);
    if (!clipPath.isEmpty())
        painter.setClipPath(clipPath, Qt::IntersectClip);
}

} // namespace

qreal CalendarImagePainter::s_recordingResolution = 1;
bool CalendarImagePainter::s_decodingForScreenLater = false;

CalendarImagePainter::CalendarImagePainter(CalendarImage &picture)
    : m_picture(picture)
{
}

QScopedValueRollback<qreal> CalendarImagePainter::recordingAt(qreal resolution)
{
    return QScopedValueRollback<qreal>(s_recordingResolution, resolution);
}

QScopedValueRollback<bool> CalendarImagePainter::decodingForScreenLater()
{
    return QScopedValueRollback<bool>(s_decodingForScreenLater, true);
}

bool CalendarImagePainter::drawsAtFullResolution() const
{
    if (CalendarImage::forceHighRezDrawing())
        return true;
    const Calendar *calendar = m_picture.calendar();
    const auto *layout = calendar ? dynamic_cast<const ElementLayoutServices *>(calendar->currentLayout()) : nullptr;
    return layout && layout->drawingState().calendarPrinting();
}

qreal CalendarImagePainter::cacheResolution(const QPainter &painter)
{
    const qreal resolution = paintsPixels(painter) ? std::max(deviceScale(painter), s_recordingResolution)
                                                   : s_recordingResolution * lengthScale(painter.combinedTransform());
    return resolution > 0 ? resolution : 1;
}

void CalendarImagePainter::drawImageInRect(QPainter &painter, const QRectF &rect, const QPainterPath &clipPath)
{
    Calendar *calendar = m_picture.calendar();
    const QString name = m_picture.name();
    bool reread = false;
    const std::shared_ptr<const PictureSource> source =
        calendar && !name.isEmpty() ? calendar->pictureToDraw(name, &reread) : nullptr;
    if (!source) {
        m_picture.clearCache();
        return;
    }
    const Drawn drawn{source, {}, m_picture.nativeImageSize()};
    if (drawsAtFullResolution()) {
        const ScopedPainterState state(painter);
        clipTo(painter, rect, clipPath);
        drawHighRezInRect(painter, rect, drawn);
    } else {
        drawThroughCache(painter, rect, clipPath, drawn, reread);
    }
    m_picture.setLastDrawRect(rect);
}

void CalendarImagePainter::drawThroughCache(QPainter &painter, const QRectF &rect, const QPainterPath &clipPath,
                                            const Drawn &drawn, bool reread)
{
    const qreal resolution = cacheResolution(painter);
    if (reread || rect.size() != m_picture.lastDrawRect().size())
        m_picture.clearCache();
    // A cache of another resolution stays until the new one can be made:
    // shown a little soft while the pixels for it are decoded.
    bool decoding = false;
    if (m_picture.cacheImage().isNull() || m_picture.cacheImage().devicePixelRatio() != resolution) {
        const PictureSource::ShownNow pixels = pixelsForCache(rect, resolution, drawn);
        if (!pixels.pixels.isNull())
            makeCacheInRect(rect, {drawn.source, pixels.pixels, drawn.nativeSize}, resolution);
        decoding = pixels.pixels.isNull() && !pixels.unreadable;
    }
    const ScopedPainterState state(painter);
    clipTo(painter, rect, clipPath);
    const QImage &cache = m_picture.cacheImage();
    if (cache.isNull()) {
        if (decoding)
            drawPlaceholder(painter, rect, drawn.nativeSize);
        return;
    }
    painter.setOpacity(painter.opacity() * m_picture.alpha());
    painter.drawImage(QRectF(rect.topLeft(), cache.deviceIndependentSize()), cache);
}

PictureSource::ShownNow CalendarImagePainter::pixelsForCache(const QRectF &rect, qreal resolution, const Drawn &drawn)
{
    // The size the picture is drawn at: a tile's, for tiles.
    const QSizeF size =
        placeImageInRect(QRectF(QPointF(0, 0), rect.size()), drawn.nativeSize, m_picture.placement()).rect.size();
    const QSize wanted = pixelsAt(size, resolution, drawn.source->pixelSize());
    if (s_decodingForScreenLater)
        return drawn.source->pixelsSoon(wanted);
    const QImage pixels = drawn.source->pixelsFor(wanted);
    return {pixels, pixels.isNull()};
}

QImage CalendarImagePainter::imageAsShown(const QSizeF &size)
{
    if (m_picture.name().isEmpty())
        return {};
    if (!m_picture.cacheImage().isNull())
        return m_picture.cacheImage();
    const QSize room = size.toSize();
    if (room.isEmpty() || !m_picture.picture())
        return {};
    QImage shown(room, QImage::Format_ARGB32_Premultiplied);
    setPageResolution(shown);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    drawImageInRect(painter, QRectF(QPointF(0, 0), room));
    return shown;
}

void CalendarImagePainter::makeCacheInRect(const QRectF &rect, const Drawn &drawn, qreal resolution)
{
    const auto busy = m_picture.makingCache();
    // Whole points, grown outward: the placement works in the same room
    // whatever fraction the rectangle starts at.
    const QRect room = QRectF(QPointF(0, 0), rect.size()).toAlignedRect();
    QImage cache(QSize(int(std::ceil(room.width() * resolution)), int(std::ceil(room.height() * resolution))),
                 QImage::Format_ARGB32_Premultiplied);
    if (cache.isNull())
        return;
    cache.setDevicePixelRatio(resolution);
    setPageResolution(cache);
    cache.fill(Qt::transparent);
    QPainter painter(&cache);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Opacity is the picture's when the cache is drawn.
    paintPlaced(painter, room, drawn);
    painter.end();
    m_picture.setCacheImage(cache);
}

void CalendarImagePainter::drawHighRezInRect(QPainter &painter, const QRectF &rect, const Drawn &drawn)
{
    const auto busy = m_picture.drawingHighRez();
    const ScopedPainterState state(painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * m_picture.alpha());
    paintPlaced(painter, rect, drawn);
}

void CalendarImagePainter::paintPlaced(QPainter &painter, const QRectF &rect, const Drawn &drawn)
{
    const ImagePlacement placement = m_picture.placement();
    const PlacedImage placed = placeImageInRect(rect, drawn.nativeSize, placement);
    if (placement.mode == ImagePlacement::TiledMode)
        paintTiles(painter, rect, drawn);
    else if (!placed.rect.isEmpty() && drawn.pixels.isNull())
        drawPictureSource(painter, placed.rect, drawn.source);
    else if (!placed.rect.isEmpty())
        painter.drawImage(placed.rect, drawn.pixels);
    storeUsedScale(placed.usedScale);
}

void CalendarImagePainter::paintTiles(QPainter &painter, const QRectF &rect, const Drawn &drawn)
{
    const QSizeF &tile = drawn.nativeSize;
    if (tile.isEmpty())
        return;
    // Copies side by side from the rectangle's origin; the clip cuts what
    // overflows. Counted as the placement counts them.
    const qint64 columns = qint64(rect.width()) / std::max(qint64(tile.width()), qint64(1)) + 1;
    const qint64 rows = qint64(rect.height()) / std::max(qint64(tile.height()), qint64(1)) + 1;
    if (drawn.pixels.isNull() && columns * rows <= MostTilesDrawnOneByOne) {
        for (qint64 row = 0; row < rows; ++row)
            for (qint64 column = 0; column < columns; ++column)
                drawPictureSource(painter,
                                  QRectF(QPointF(rect.x() + column * tile.width(), rect.y() + row * tile.height()), tile),
                                  drawn.source);
        return;
    }
    const QImage pixels = drawn.pixels.isNull()
        ? drawn.source->pixelsFor(pixelsShown(painter, tile, drawn.source->pixelSize()))
        : drawn.pixels;
    if (pixels.isNull())
        return;
    QBrush tiles(pixels);
    tiles.setTransform(QTransform::fromScale(tile.width() / pixels.width(), tile.height() / pixels.height())
                       * QTransform::fromTranslate(rect.x(), rect.y()));
    painter.fillRect(rect, tiles);
}

void CalendarImagePainter::drawPlaceholder(QPainter &painter, const QRectF &rect, const QSizeF &nativeSize)
{
    static const QColor waiting(128, 128, 128, 48);
    const ImagePlacement placement = m_picture.placement();
    painter.fillRect(placement.mode == ImagePlacement::TiledMode ? rect
                                                                 : placeImageInRect(rect, nativeSize, placement).rect,
                     waiting);
}

void CalendarImagePainter::storeUsedScale(std::optional<qreal> scale)
{
    if (!scale || float(*scale) == m_picture.scale())
        return;
    // What the inspector shows; drawing is no edit of the user's.
    const UndoRegistrationPause quiet(m_picture.managedObjectContext());
    m_picture.setScale(float(*scale));
}
