#include "elements/drawing/CalendarImagePainter.h"

#include "elements/items/ElementLayoutServices.h"
#include "elements/items/LayoutDrawingState.h"
#include "graphics/DeviceScale.h"
#include "graphics/ImagePlacement.h"
#include "graphics/PdfPictureDrawing.h"
#include "graphics/ScopedPainterState.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/text/PageResolution.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

void clipTo(QPainter &painter, const QRectF &rect, const QPainterPath &clipPath)
{
    painter.setClipRect(rect, Qt::IntersectClip);
    if (!clipPath.isEmpty())
        painter.setClipPath(clipPath, Qt::IntersectClip);
}

} // namespace

qreal CalendarImagePainter::s_recordingResolution = 1;

CalendarImagePainter::CalendarImagePainter(CalendarImage &picture)
    : m_picture(picture)
{
}

QScopedValueRollback<qreal> CalendarImagePainter::recordingAt(qreal resolution)
{
    return QScopedValueRollback<qreal>(s_recordingResolution, resolution);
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
    const QImage image = calendar && !name.isEmpty() ? calendar->imageNamed(name, &reread) : QImage();
    if (image.isNull()) {
        m_picture.clearCache();
        return;
    }
    if (drawsAtFullResolution()) {
        const ScopedPainterState state(painter);
        clipTo(painter, rect, clipPath);
        drawHighRezInRect(painter, rect, image);
    } else {
        const qreal resolution = cacheResolution(painter);
        if (reread || rect.size() != m_picture.lastDrawRect().size()
            || m_picture.cacheImage().devicePixelRatio() != resolution)
            m_picture.clearCache();
        if (m_picture.cacheImage().isNull())
            makeCacheInRect(rect, image, resolution);
        const ScopedPainterState state(painter);
        clipTo(painter, rect, clipPath);
        painter.setOpacity(painter.opacity() * m_picture.alpha());
        const QImage &cache = m_picture.cacheImage();
        painter.drawImage(QRectF(rect.topLeft(), cache.deviceIndependentSize()), cache);
    }
    m_picture.setLastDrawRect(rect);
}

QImage CalendarImagePainter::imageAsShown(const QSizeF &size)
{
    if (m_picture.name().isEmpty())
        return {};
    if (!m_picture.cacheImage().isNull())
        return m_picture.cacheImage();
    const QSize room = size.toSize();
    if (room.isEmpty() || m_picture.image().isNull())
        return {};
    QImage shown(room, QImage::Format_ARGB32_Premultiplied);
    setPageResolution(shown);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    drawImageInRect(painter, QRectF(QPointF(0, 0), room));
    return shown;
}

void CalendarImagePainter::makeCacheInRect(const QRectF &rect, const QImage &image, qreal resolution)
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
    paintPlaced(painter, room, image);
    painter.end();
    m_picture.setCacheImage(cache);
}

void CalendarImagePainter::drawHighRezInRect(QPainter &painter, const QRectF &rect, const QImage &image)
{
    const auto busy = m_picture.drawingHighRez();
    const ScopedPainterState state(painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * m_picture.alpha());
    paintPlaced(painter, rect, image);
}

void CalendarImagePainter::paintPlaced(QPainter &painter, const QRectF &rect, const QImage &image)
{
    const QSizeF size = m_picture.nativeImageSize();
    const ImagePlacement placement = m_picture.placement();
    const PlacedImage placed = placeImageInRect(rect, size, placement);
    if (placement.mode == ImagePlacement::TiledMode) {
        // Copies side by side from the rectangle's origin; the clip cuts what overflows.
        QBrush tiles(image);
        tiles.setTransform(QTransform::fromScale(size.width() / image.width(), size.height() / image.height())
                           * QTransform::fromTranslate(rect.x(), rect.y()));
        painter.fillRect(rect, tiles);
    } else if (!placed.rect.isEmpty()) {
        drawPicture(painter, placed.rect, image, QRectF(image.rect()));
    }
    storeUsedScale(placed.usedScale);
}

void CalendarImagePainter::storeUsedScale(std::optional<qreal> scale)
{
    if (!scale || float(*scale) == m_picture.scale())
        return;
    // What the inspector shows; drawing is no edit of the user's.
    const UndoRegistrationPause quiet(m_picture.managedObjectContext());
    m_picture.setScale(float(*scale));
}
