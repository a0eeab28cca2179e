#include "elements/drawing/ElementDrawingCache.h"

#include "elements/ElementsLogging.h"
#include "elements/drawing/CacheLayerBox.h"
#include "elements/drawing/CalendarImagePainter.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ElementLayoutServices.h"
#include "elements/items/LayoutDrawingState.h"
#include "graphics/DeviceScale.h"
#include "graphics/GradientFill.h"
#include "graphics/PictureBudget.h"
#include "graphics/PictureRecording.h"
#include "graphics/ScopedPainterState.h"
#include "platform/text/PageResolution.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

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

// Where a layer's top-left corner falls among the painter's device pixels,
// so that an image of the layer made for it covers them one for one.
struct PixelGrid
{
    // Whether the painter only scales and moves; otherwise the image is
    // drawn scaled like any picture.
    bool aligned = false;
    // The device pixel that holds the corner, and how far into it the
    // corner lies (0 to 1 each way).
    QPoint pixel;
    QPointF phase;
    qreal ratio = 1;
};

// A band of whole pixels inside `outline`, as tall as the outline allows and
// a pixel clear of its edge, where smoothing can leave a pixel part-covered:
// pixels a fill of the outline covers whole. Empty where there is none.
QRect pixelsWellInside(const QPainterPath &outline)
{
    const QRectF bounds = outline.boundingRect();
    const QRect inner(QPoint(int(std::ceil(bounds.left())) + 1, int(std::ceil(bounds.top())) + 1),
                      QPoint(int(std::floor(bounds.right())) - 2, int(std::floor(bounds.bottom())) - 2));
    const auto band = [&inner](int inset) { return inner.adjusted(0, inset, 0, -inset); };
    const auto fits = [&](int inset) { return !band(inset).isEmpty() && outline.contains(QRectF(band(inset))); };
    // Found by halving: every band kept lies inside the outline, and for a
    // convex one, whose deeper bands fit whenever a shallower one does, the
    // band found is the tallest.
    int low = 0;
    int high = (inner.height() - 1) / 2;
    if (!fits(high))
        return {};
    while (low < high) {
        const int middle = (low + high) / 2;
        if (fits(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return band(high);
}

PixelGrid pixelGridAt(const QPainter &painter, const QPointF &corner)
{
    PixelGrid grid;
    const QTransform toDevice = painter.combinedTransform();
    if (toDevice.type() > QTransform::TxScale)
        return grid;
    grid.aligned = true;
    grid.ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // The combined transform already holds the device's pixel ratio.
    const QPointF pixels = toDevice.map(corner);
    grid.pixel = QPoint(int(std::floor(pixels.x())), int(std::floor(pixels.y())));
    grid.phase = pixels - grid.pixel;
    return grid;
}

void drawPixelsOver(QPainter &painter, const QImage &image, const QRectF &target, const PixelGrid &grid,
                    qreal opacity)
{
    const ScopedPainterState state(painter);
    painter.setOpacity(painter.opacity() * opacity);
    if (!grid.aligned) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
        return;
    }
    painter.resetTransform();
    painter.drawImage(QRectF(QPointF(grid.pixel) / grid.ratio, QSizeF(image.size()) / grid.ratio), image);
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

QRectF ElementDrawingCache::coveredRect() const
{
    const std::optional<DropShadow> shadow = dropShadow();
    const CacheLayerBox box(m_item.geometry().visBounds(), shadow, m_item.frameThickness());
    QRectF covered(box.origin(), QSizeF(box.size()));
    // The shadow is cast beside the layer, out of the silhouette it holds.
    if (shadow)
        covered = covered.marginsAdded(QMarginsF(shadow->padding()));
    return covered | m_item.geometry().visTestBounds();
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
        if (chosen == Route::BitmapLayer && needsNewLayers() && drawsStraightIntoBitmapLayer(painter))
            drawBitmapLayerStraight(selection);
        else if (needsNewVectorLayer(chosen, output))
            generateCacheLayer(selection, output == Output::Vector && !paintsPixels(painter)
                                              ? LayerUse::VectorOutputOnly
                                              : LayerUse::AnyOutput);
        if (chosen == Route::BitmapLayer)
            drawBitmapLayer(painter, layerOrigin(), selection);
        else if (chosen == Route::LayerImage)
            drawLayerImage(painter, layerOrigin(), selection);
        else
            drawVectorLayer(painter, layerOrigin(), selection);
        break;
    }
    if (drawingStateOf(m_item.calendarLayout()).drawingForScreen())
        m_item.noncachedFinalDraw(painter);
}

bool ElementDrawingCache::needsNewVectorLayer(Route route, Output output) const
{
    if (m_item.redraw().cacheIsStale() || output == Output::Vector)
        return true;
    if (drawingStateOf(m_item.calendarLayout()).drawingToTemplate())
        return true;
    // A bitmap layer drawn straight has no vector layer until another
    // drawing (another scale, a picture, vector output) needs one.
    if (route == Route::BitmapLayer && !m_bitmapLayer.isNull())
        return false;
    if (!hasVectorLayer())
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

void ElementDrawingCache::drawVectorLayer(QPainter &painter, const QPoint &origin, ElementSelection selection)
{
    // Opacity applies to the element as a whole, so on pixels the layer is
    // drawn through a bitmap, and frame and fill do not show through each
    // other. A clipped area of pixels (the page view's damaged part) takes
    // the bitmap too: one picture costs less than replaying every shape to
    // fill a part of the element. A layer too large for a picture is drawn
    // as shapes.
    if (paintsPixels(painter) && (m_item.alpha() < 1 || painter.hasClipping())
        && layerImageFits(deviceScale(painter))) {
        drawBitmapLayer(painter, origin, selection);
        return;
    }
    drawLayerShapes(painter, origin, selection);
}

void ElementDrawingCache::drawLayerShapes(QPainter &painter, const QPoint &origin, ElementSelection selection)
{
    const ScopedPainterState state(painter);
    painter.setOpacity(painter.opacity() * m_item.alpha());
    drawVectorLayerAt(painter, origin);
}

bool ElementDrawingCache::layerImageFits(qreal scale) const
{
    // The pixel the layer's phase may add each way.
    return PictureBudget::fits(QSizeF(m_layerSize) * scale + QSizeF(1, 1));
}

void ElementDrawingCache::drawLayerImage(QPainter &painter, const QPoint &origin, ElementSelection selection)
{
    if (!layerImageFits(deviceScale(painter))) {
        drawLayerShapes(painter, origin, selection);
        return;
    }
    const PixelGrid grid = pixelGridAt(painter, origin);
    drawPixelsOver(painter, layerImage(deviceScale(painter), grid.phase), QRectF(origin, m_layerSize), grid,
                   m_item.alpha());
}

void ElementDrawingCache::drawBitmapLayer(QPainter &painter, const QPoint &origin, ElementSelection selection)
{
    const qreal scale = deviceScale(painter);
    if (!layerImageFits(scale)) {
        drawLayerShapes(painter, origin, selection);
        return;
    }
    const PixelGrid grid = pixelGridAt(painter, origin);
    // Made for where the layer falls among the pixels now; after a move to
    // another fraction of a pixel it stays as it is until it is made again.
    if (m_bitmapLayer.isNull() || scale != m_bitmapCacheScale)
        generateBitmapCacheLayer(selection, scale, grid.phase);
    if (!m_bitmapLayer.isNull())
        drawPixelsOver(painter, m_bitmapLayer, QRectF(origin, m_layerSize), grid, m_item.alpha());
}

std::optional<DropShadow> ElementDrawingCache::dropShadow() const
{
    if (!m_item.shadowEnabled())
        return std::nullopt;
    return DropShadow(QPointF(m_item.shadowXOffset(), m_item.shadowYOffset()), m_item.shadowBlur(),
                      m_item.shadowColor());
}

void ElementDrawingCache::clearLayers()
{
    m_vectorLayer.clear();
    m_layerShadow = QImage();
    m_layerShadowPlace.reset();
    m_hasVectorLayer = false;
    if (!m_bitmapLayer.isNull())
        m_staleBitmapLayer = std::exchange(m_bitmapLayer, QImage());
    m_bitmapCacheScale = 0;
}

void ElementDrawingCache::generateCacheLayer(ElementSelection selection, LayerUse use)
{
    clearLayers();
    m_vectorLayer.setReplayedOnlyOnVectorOutput(use == LayerUse::VectorOutputOnly);
    const CacheLayerBox box(m_item.geometry().visBounds(), dropShadow(), m_item.frameThickness());
    m_layerSize = box.size();
    const QPoint origin = box.origin();
    {
        QPainter painter(&m_vectorLayer);
        painter.translate(-origin);
        const auto detail = CalendarImagePainter::recordingAt(m_wantedDetail);
        const QScopedValueRollback<bool> toCache(m_drawingToCache, true);
        m_item.draw(painter, selection);
    }
    m_vectorLayer.setBoundingRect(QRect(QPoint(0, 0), m_layerSize));
    castLayerShadow(origin);
    m_hasVectorLayer = true;
    m_recordedDetail = m_wantedDetail;
    ++m_layerGenerations;
    m_item.redraw().markCacheCurrent();
}

bool ElementDrawingCache::hasOpaqueFill() const
{
    static_assert(int(StoredFill::Solid) == DisplayItem::SolidFill && int(StoredFill::Gradient) == DisplayItem::GradientFill);
    return fillIsOpaque(StoredFill(m_item.fillMode()), m_item.fillColor(), m_item.fillEndColor());
}

void ElementDrawingCache::castLayerShadow(const QPoint &origin)
{
    const std::optional<DropShadow> shadow = dropShadow();
    if (!shadow || !drawingStateOf(m_item.calendarLayout()).drawShadows())
        return;
    // A layer replayed only on a PDF takes its shadow at the detail the blur
    // shows, as the shadows recorded inside it do.
    const qreal wanted = m_vectorLayer.replayedOnlyOnVectorOutput() ? shadow->blurLimitedDetail() : 1;
    // The silhouette and its shadow together keep within the picture budget,
    // coarser if they must.
    const qreal detail = PictureBudget::detailWithin(wanted, QSizeF(m_layerSize),
                                                     QSizeF(m_layerSize.grownBy(shadow->padding())));
    // Only the silhouette's coverage casts the shadow.
    const QSizeF size = QSizeF(m_layerSize) * detail;
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    // Nothing inside an opaque fill changes the element's outline.
    const std::optional<KeptOutlineSilhouette::Outline> outline =
        hasOpaqueFill() ? std::optional(KeptOutlineSilhouette::Outline{
                              m_item.geometry().visPath(), m_item.drawing().framePenOnOutline(), origin, pixels, detail})
                        : std::nullopt;
    if (outline && detail == 1) {
        m_layerShadow = m_keptSilhouette.shadowOf(*outline, *shadow);
    } else {
        const QImage silhouette =
            outline ? m_keptSilhouette.silhouetteOf(*outline) : recordedSilhouette(pixels, detail);
        if (silhouette.isNull())
            return;
        if (detail < 1) {
            const DropShadow::Placed placed = m_keptShadow.castAtDetail(*shadow, silhouette, detail);
            m_layerShadow = placed.image;
            m_layerShadowPlace = placed.rect;
            return;
        }
        m_layerShadow = m_keptShadow.castBy(*shadow, silhouette);
    }
    const QMargins room = shadow->padding();
    m_layerShadowOrigin = QPoint(-room.left(), -room.top());
    m_layerShadowPlace.reset();
}

QImage ElementDrawingCache::recordedSilhouette(const QSize &pixels, qreal detail) const
{
    QImage silhouette(pixels, QImage::Format_Alpha8);
    if (silhouette.isNull())
        return {};
    setPageResolution(silhouette);
    // Clear as a value, not painted clear as a colour.
    silhouette.fill(0);
    QPainter painter(&silhouette);
    painter.scale(detail, detail);
    drawRecording(painter, QPointF(0, 0), m_vectorLayer);
    painter.end();
    return silhouette;
}

void ElementDrawingCache::drawLayerShadowAt(QPainter &painter, const QPointF &topLeft) const
{
    if (m_layerShadowPlace)
        painter.drawImage(m_layerShadowPlace->translated(topLeft), m_layerShadow);
    else if (!m_layerShadow.isNull())
        painter.drawImage(topLeft + m_layerShadowOrigin, m_layerShadow);
}

void ElementDrawingCache::drawVectorLayerAt(QPainter &painter, const QPointF &topLeft) const
{
    drawLayerShadowAt(painter, topLeft);
    drawRecording(painter, topLeft, m_vectorLayer);
}

bool ElementDrawingCache::drawsStraightIntoBitmapLayer(const QPainter &painter) const
{
    // The shadow of an element that lets the page through is cast from its
    // recording.
    if (dropShadow() && !hasOpaqueFill())
        return false;
    // Only where the layer's pixels are the recording's units one for one:
    // a recording replayed there draws what the element draws there itself.
    if (deviceScale(painter) != 1)
        return false;
    const CacheLayerBox box(m_item.geometry().visBounds(), dropShadow(), m_item.frameThickness());
    const PixelGrid grid = pixelGridAt(painter, box.origin());
    // As layerImageFits() asks of a layer made at this scale.
    return grid.aligned && grid.phase.isNull() && grid.ratio == 1
           && PictureBudget::fits(QSizeF(box.size()) + QSizeF(1, 1));
}

bool ElementDrawingCache::needsNewLayers() const
{
    return m_item.redraw().cacheIsStale() || (!m_hasVectorLayer && m_bitmapLayer.isNull());
}

void ElementDrawingCache::drawBitmapLayerStraight(ElementSelection selection)
{
    clearLayers();
    const CacheLayerBox box(m_item.geometry().visBounds(), dropShadow(), m_item.frameThickness());
    m_layerSize = box.size();
    const QPoint origin = box.origin();
    castLayerShadow(origin);
    m_bitmapLayer = std::exchange(m_staleBitmapLayer, QImage());
    if (!prepareLayerImage(m_bitmapLayer, 1, QPointF()))
        return;
    // The layer is clear: its shadow goes in as it is, unblended. An opaque
    // fill is the first thing the element paints, over its whole outline, so
    // the shadow under it never shows.
    const QRect underFill =
        hasOpaqueFill() ? pixelsWellInside(m_item.geometry().visPath().translated(-origin)) : QRect();
    const bool shadowPlaced = !m_layerShadowPlace && !m_layerShadow.isNull()
                              && placeShadowOnClearPicture(m_bitmapLayer, m_layerShadowOrigin, m_layerShadow, underFill);
    QPainter painter(&m_bitmapLayer);
    if (!shadowPlaced)
        drawLayerShadowAt(painter, QPointF(0, 0));
    painter.translate(-origin);
    const auto detail = CalendarImagePainter::recordingAt(m_wantedDetail);
    const QScopedValueRollback<bool> toCache(m_drawingToCache, true);
    m_item.draw(painter, selection);
    painter.end();
    m_bitmapCacheScale = 1;
    ++m_layerGenerations;
    m_item.redraw().markCacheCurrent();
}

QSize ElementDrawingCache::generateBitmapCacheLayer(ElementSelection selection, qreal scale, const QPointF &phase)
{
    if (!hasVectorLayer() || m_item.redraw().cacheIsStale())
        generateCacheLayer(selection);
    if (!m_hasVectorLayer) {
        qCWarning(elementsLog,
                  "DisplayItem::generateBitmapCacheLayer: Error : null epsCacheLayer, returning doing nothing");
        return {};
    }
    m_bitmapLayer = std::exchange(m_staleBitmapLayer, QImage());
    renderLayerInto(m_bitmapLayer, scale, phase);
    m_bitmapCacheScale = scale;
    return m_bitmapLayer.size();
}

QImage ElementDrawingCache::layerImage(qreal scale, const QPointF &phase) const
{
    QImage image;
    renderLayerInto(image, scale, phase);
    return image;
}

void ElementDrawingCache::renderLayerInto(QImage &image, qreal scale, const QPointF &phase) const
{
    if (!m_hasVectorLayer || !prepareLayerImage(image, scale, phase))
        return;
    QPainter painter(&image);
    painter.translate(phase);
    painter.scale(scale, scale);
    drawVectorLayerAt(painter, QPointF(0, 0));
}

bool ElementDrawingCache::prepareLayerImage(QImage &image, qreal scale, const QPointF &phase) const
{
    if (!(scale > 0) || !layerImageFits(scale)) {
        image = QImage();
        return false;
    }
    const QSizeF pixels = QSizeF(m_layerSize) * scale + QSizeF(phase.x(), phase.y());
    const QSize size(int(std::ceil(pixels.width())), int(std::ceil(pixels.height())));
    constexpr QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (image.size() != size || image.format() != format || !image.isDetached())
        image = QImage(size, format);
    if (image.isNull())
        return false;
    setPageResolution(image);
    image.fill(Qt::transparent);
    return true;
}
