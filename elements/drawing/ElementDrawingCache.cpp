#include "elements/drawing/ElementDrawingCache.h"

#include "elements/ElementsLogging.h"
#include "elements/drawing/CacheLayerBox.h"
#include "elements/drawing/CalendarImagePainter.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ElementLayoutServices.h"
#include "elements/items/LayoutDrawingState.h"
#include "graphics/DeviceScale.h"
#include "graphics/ScopedPainterState.h"
#include "graphics/ShadowLayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Above this scale the vector layer is drawn rather than a bitmap made at it.
constexpr qreal LargestBitmapScale = 1.5;
// Pictures recorded in a vector layer keep at least this many pixels per
// point.
constexpr qreal MinimumRecordedDetail = 2;

const LayoutDrawingState &drawingStateOf(const ElementLayoutServices *layout)
{
    static const LayoutDrawingState standalone;
    return layout ? layout->drawingState() : standalone;
}

// The image, made at the painter's device scale, on the painter's pixels one
// for one where the painter only scales and moves; its top-left corner on
// the device pixel nearest to `origin`.
void drawPixelsOver(QPainter &painter, const QImage &image, const QRectF &target, qreal opacity)
{
    const ScopedPainterState state(painter);
    painter.setOpacity(painter.opacity() * opacity);
    const QTransform toDevice = painter.combinedTransform();
    if (toDevice.type() > QTransform::TxScale) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QPointF corner = toDevice.map(target.topLeft()) * ratio;
    const QPointF snapped(std::round(corner.x()) / ratio, std::round(corner.y()) / ratio);
    painter.resetTransform();
    painter.drawImage(QRectF(snapped, QSizeF(image.size()) / ratio), image);
}

} // namespace

ElementDrawingCache::ElementDrawingCache(DisplayItem &item)
    : m_item(item)
    , m_wantedDetail(MinimumRecordedDetail)
{
}

ElementDrawingCache::Route ElementDrawingCache::route(Output output) const
{
    if (!DisplayItem::isCachedDrawing())
        return Route::Uncached;
    if (m_item.redraw().drawingSuppressed())
        return Route::Suppressed;
    if (m_drawingLive)
        return Route::Live;
    const ElementLayoutServices *layout = m_item.calendarLayout();
    const LayoutDrawingState &state = drawingStateOf(layout);
    const qreal scale = layout ? layout->finalScalingAmount() : 1;
    if (state.drawingToTemplate() || output == Output::Vector || scale > LargestBitmapScale)
        return Route::VectorLayer;
    if (state.calendarPrinting() || state.exportingCalendarToImage())
        return Route::LayerImage;
    return Route::BitmapLayer;
}

void ElementDrawingCache::fastDrawRect(QPainter &painter, const QRectF &, ElementSelection selection, Output output)
{
    const Route chosen = route(output);
    switch (chosen) {
    case Route::Uncached:
        m_item.draw(painter, selection);
        return;
    case Route::Suppressed:
        return;
    case Route::Live:
        m_item.draw(painter, selection);
        break;
    case Route::VectorLayer:
    case Route::BitmapLayer:
    case Route::LayerImage:
        if (chosen != Route::LayerImage && output == Output::Display)
            m_wantedDetail = std::max(MinimumRecordedDetail, deviceScale(painter));
        if (needsNewVectorLayer(chosen, output))
            generateCacheLayer(selection);
        if (chosen == Route::BitmapLayer)
            drawBitmapLayer(painter, layerOrigin(), selection);
        else if (chosen == Route::LayerImage)
            drawPixelsOver(painter, layerImage(deviceScale(painter)), QRectF(layerOrigin(), m_layerSize),
                           m_item.alpha());
        else
            drawVectorLayer(painter, layerOrigin());
        break;
    }
    const LayoutDrawingState &state = drawingStateOf(m_item.calendarLayout());
    if (!state.drawingToWeb() && !state.drawingToTemplate() && !state.calendarPrinting())
        m_item.noncachedFinalDraw(painter);
}

bool ElementDrawingCache::needsNewVectorLayer(Route route, Output output) const
{
    if (!m_hasVectorLayer || m_item.redraw().cacheIsStale() || output == Output::Vector)
        return true;
    if (drawingStateOf(m_item.calendarLayout()).drawingToTemplate())
        return true;
    // Shown finer than its pictures were kept.
    return route == Route::VectorLayer && m_wantedDetail > m_recordedDetail;
}

QPoint ElementDrawingCache::layerOrigin() const
{
    // A web page draws each element into a picture of its own.
    if (drawingStateOf(m_item.calendarLayout()).drawingToWeb())
        return QPoint(0, 0);
    return CacheLayerBox::origin(m_item.geometry().visBounds(), m_layerSize);
}

void ElementDrawingCache::drawVectorLayer(QPainter &painter, const QPoint &origin) const
{
    // Opacity applies to the element as a whole: on pixels through an image
    // of the layer, so that its frame and fill do not show through each other.
    if (m_item.alpha() < 1 && paintsPixels(painter)) {
        drawPixelsOver(painter, layerImage(deviceScale(painter)), QRectF(origin, m_layerSize), m_item.alpha());
        return;
    }
    const ScopedPainterState state(painter);
    painter.setOpacity(painter.opacity() * m_item.alpha());
    painter.drawPicture(origin, m_vectorLayer);
}

void ElementDrawingCache::drawBitmapLayer(QPainter &painter, const QPoint &origin, ElementSelection selection)
{
    const qreal scale = deviceScale(painter);
    if (m_bitmapLayer.isNull() || scale != m_bitmapCacheScale)
        generateBitmapCacheLayer(selection, scale);
    if (!m_bitmapLayer.isNull())
        drawPixelsOver(painter, m_bitmapLayer, QRectF(origin, m_layerSize), m_item.alpha());
}

bool ElementDrawingCache::castsShadow() const
{
    return !m_drawingLive && !m_drawingToCache && m_item.shadowEnabled()
        && drawingStateOf(m_item.calendarLayout()).drawShadows();
}

void ElementDrawingCache::clearLayers()
{
    m_vectorLayer = QPicture();
    m_hasVectorLayer = false;
    m_bitmapLayer = QImage();
    m_bitmapCacheScale = 0;
}

void ElementDrawingCache::generateCacheLayer(ElementSelection selection)
{
    clearLayers();
    const CacheLayerBox box(m_item.geometry().visBounds(),
                            {m_item.shadowEnabled(), m_item.shadowXOffset(), m_item.shadowYOffset(), m_item.shadowBlur()},
                            m_item.frameThickness());
    m_layerSize = box.size();
    const QPoint origin = box.origin();

    QPicture content;
    {
        QPainter painter(&content);
        painter.translate(-origin);
        const auto detail = CalendarImagePainter::recordingAt(m_wantedDetail);
        const QScopedValueRollback<bool> toCache(m_drawingToCache, true);
        m_item.draw(painter, selection);
    }
    {
        QPainter painter(&m_vectorLayer);
        if (castsShadow()) {
            const DropShadow shadow(QPointF(m_item.shadowXOffset(), m_item.shadowYOffset()), m_item.shadowBlur(),
                                    m_item.shadowColor());
            ShadowLayer layer(painter, QRectF(QPointF(0, 0), m_layerSize), shadow, ShadowLayer::Casting::ShadowOnly);
            layer.painter().drawPicture(0, 0, content);
        }
        painter.drawPicture(0, 0, content);
    }
    m_vectorLayer.setBoundingRect(QRect(QPoint(0, 0), m_layerSize));
    m_hasVectorLayer = true;
    m_recordedDetail = m_wantedDetail;
    ++m_vectorLayerGenerations;
    m_item.redraw().markCacheCurrent();
}

QSize ElementDrawingCache::generateBitmapCacheLayer(ElementSelection selection, qreal scale)
{
    if (!m_hasVectorLayer || m_item.redraw().cacheIsStale())
        generateCacheLayer(selection);
    if (!m_hasVectorLayer) {
        qCWarning(elementsLog,
                  "DisplayItem::generateBitmapCacheLayer: Error : null epsCacheLayer, returning doing nothing");
        return {};
    }
    m_bitmapLayer = layerImage(scale);
    m_bitmapCacheScale = scale;
    return m_bitmapLayer.size();
}

QImage ElementDrawingCache::layerImage(qreal scale) const
{
    if (!m_hasVectorLayer || !(scale > 0))
        return {};
    QImage image(QSize(int(std::ceil(m_layerSize.width() * scale)), int(std::ceil(m_layerSize.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.drawPicture(0, 0, m_vectorLayer);
    return image;
}
