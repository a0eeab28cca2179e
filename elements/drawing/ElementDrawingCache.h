#pragma once

#include "elements/items/ElementSelection.h"
#include "graphics/DropShadow.h"
#include "graphics/KeptOutlineSilhouette.h"
#include "graphics/PageRecording.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QScopedValueRollback>
#include <QSize>

#include <optional>

class DisplayItem;
class QPainter;

// An element's finished look (fill, picture, content, frame and drop shadow)
// kept in two layers, so that the page is drawn again without drawing its
// elements again: a vector layer, the element recorded once as shapes with
// its shadow cast under it (kept as pixels, cast from the element's outline
// alone when its fill is opaque), and a bitmap layer rasterised from it at the
// scale the page is shown at. The layers take the element's visible bounds
// with room for its shadow and frame (CacheLayerBox).
//
// Which layer draws (`route`):
//  - caches switched off (a debugging switch): the element draws itself;
//  - drawing suppressed: nothing;
//  - while resized or rotated: the element draws itself, live, without its
//    shadow;
//  - a template, vector output (PDF, EPS) or a scale above 1.5: the vector
//    layer, remade first for templates and vector output;
//  - printing or exporting a picture: an image of the vector layer made for
//    that drawing at the target's resolution;
//  - otherwise the bitmap layer, made again when the scale it was made at
//    changes. It covers the target's pixels one for one where it was made;
//    after a move at a zoom that puts it between pixels it is off by less
//    than a pixel until it is made again. Where its pixels are the page's
//    points one for one (actual size, on whole pixels), the element draws
//    itself straight into it, as a replay of its recording would: the
//    vector layer is made only when another drawing asks for it, and the
//    first drawing of a changed element pays for no recording.
// Any change of the element other than a move marks the layers stale; they
// are made again at the next drawing. The element's opacity applies to each
// layer as a whole. A painter of pixels with a clip of its own gets the
// bitmap layer made at its scale; other painters keep their clip around the
// replayed vector layer. What marks the screen alone (the drop-target tint,
// selection rings) is drawn over the layers for the page view only: an
// exported page is the printed page.
//
// Pictures inside the vector layer are kept at twice their size at least, or
// at the finest scale the layer was since shown at, so that zooming in shows
// them sharp; a zoom beyond that makes the layer again.
class ElementDrawingCache
{
public:
    // What the drawing is for: the page view and picture output, or vector
    // output, which always takes a freshly made vector layer.
    enum class Output {
        Display,
        Vector,
    };
    enum class Route {
        Uncached,
        Suppressed,
        Live,
        VectorLayer,
        BitmapLayer,
        LayerImage,
    };

    explicit ElementDrawingCache(DisplayItem &item);
    ElementDrawingCache(const ElementDrawingCache &) = delete;
    ElementDrawingCache &operator=(const ElementDrawingCache &) = delete;

    // Draws the element through its layers in the painter's page coordinates.
    // `rect` is the part of the page being drawn; the element draws whole.
    void fastDrawRect(QPainter &painter, const QRectF &rect, ElementSelection selection, Output output);
    Route route(Output output) const;
    // The part of the page the element's drawing takes as it stands now: the
    // box its layers need (room for shadow and frame) and the bounds it is
    // hit-tested in.
    QRectF coveredRect() const;

    // Who the vector layer is made for: any output, or only output that keeps
    // shapes and scales pictures itself (a PDF), whose shadows need only the
    // detail their blur shows.
    enum class LayerUse {
        AnyOutput,
        VectorOutputOnly,
    };
    // Remakes the vector layer (the bitmap layer goes with the old one).
    void generateCacheLayer(ElementSelection selection, LayerUse use = LayerUse::AnyOutput);
    // Remakes the bitmap layer at `scale` device pixels per point, from a
    // current vector layer, its content moved by `phase` (a fraction of a
    // pixel: where the layer's corner falls among the device's pixels);
    // answers its size in pixels, empty when there is no vector layer to
    // make it from.
    QSize generateBitmapCacheLayer(ElementSelection selection, qreal scale, const QPointF &phase = QPointF());

    // A vector layer any output may draw: one made only for vector output
    // is made again before anything else draws from it.
    bool hasVectorLayer() const { return m_hasVectorLayer && !m_vectorLayer.replayedOnlyOnVectorOutput(); }
    // The vector layer (the shadow's pixels, then the recording) with its
    // top-left corner at `topLeft`.
    void drawVectorLayerAt(QPainter &painter, const QPointF &topLeft) const;
    // In whole points.
    QSize layerSize() const { return m_layerSize; }
    const QImage &bitmapLayer() const { return m_bitmapLayer; }
    qreal bitmapCacheScale() const { return m_bitmapCacheScale; }
    // How often the layers were made: a vector layer, or a bitmap layer the
    // element drew straight into.
    int layerGenerations() const { return m_layerGenerations; }
    // The vector layer rendered on a transparent image at `scale` pixels per
    // point, moved by `phase` pixels; null without a vector layer.
    QImage layerImage(qreal scale, const QPointF &phase = QPointF()) const;

    // Set while the element draws itself into its vector layer.
    bool isDrawingToCache() const { return m_drawingToCache; }
    // While held, the element is being resized or rotated and draws live.
    [[nodiscard]] QScopedValueRollback<bool> drawingLive() { return QScopedValueRollback<bool>(m_drawingLive, true); }
    bool isDrawingLive() const { return m_drawingLive; }

private:
    std::optional<DropShadow> dropShadow() const;
    bool hasOpaqueFill() const;
    // The shadow of the recorded element, as pixels beside the recording.
    void castLayerShadow(const QPoint &origin);
    // The coverage of the recorded layer, `pixels` at `detail` pixels a unit.
    QImage recordedSilhouette(const QSize &pixels, qreal detail) const;
    bool needsNewVectorLayer(Route route, Output output) const;
    QPoint layerOrigin() const;
    void drawVectorLayer(QPainter &painter, const QPoint &origin, ElementSelection selection);
    // The layer as shapes, under the element's opacity.
    void drawLayerShapes(QPainter &painter, const QPoint &origin, ElementSelection selection);
    void drawLayerImage(QPainter &painter, const QPoint &origin, ElementSelection selection);
    void drawBitmapLayer(QPainter &painter, const QPoint &origin, ElementSelection selection);
    // Whether an image of the layer at `scale` keeps within the picture budget.
    bool layerImageFits(qreal scale) const;
    // Renders the layer into `image`, which is made anew unless it already
    // has the size and format wanted and is not shared.
    void renderLayerInto(QImage &image, qreal scale, const QPointF &phase) const;
    // Makes `image` a clear picture of the layer's size at `scale` and
    // `phase`, anew only where it must; false when the layer is too large.
    bool prepareLayerImage(QImage &image, qreal scale, const QPointF &phase) const;
    void drawLayerShadowAt(QPainter &painter, const QPointF &topLeft) const;
    // Whether the bitmap layer for `painter` may be drawn by the element
    // itself rather than replayed from a vector layer.
    bool drawsStraightIntoBitmapLayer(const QPainter &painter) const;
    void drawBitmapLayerStraight(ElementSelection selection);
    // Whether the element changed since its layers were made, or has none.
    bool needsNewLayers() const;
    void clearLayers();

    DisplayItem &m_item;
    PageRecording m_vectorLayer;
    // Cast from the finished recording, so kept beside it; its top-left lies
    // at the origin in the layer.
    QImage m_layerShadow;
    QPoint m_layerShadowOrigin;
    // Where a shadow cast at a detail of its own goes in the layer, instead.
    std::optional<QRectF> m_layerShadowPlace;
    KeptOutlineSilhouette m_keptSilhouette;
    KeptDropShadow m_keptShadow;
    bool m_hasVectorLayer = false;
    QSize m_layerSize;
    qreal m_recordedDetail = 0;
    qreal m_wantedDetail;
    QImage m_bitmapLayer;
    // The pixels of a bitmap layer gone stale, taken again by the next one of
    // the same size: an element changed and drawn again needs no fresh memory
    // for its layer (fresh pages are what its first drawing mostly waits on).
    QImage m_staleBitmapLayer;
    qreal m_bitmapCacheScale = 0;
    int m_layerGenerations = 0;
    bool m_drawingToCache = false;
    bool m_drawingLive = false;
};
