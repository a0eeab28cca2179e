#pragma once

#include "graphics/DropShadow.h"

#include <QImage>
#include <QPainter>

#include <optional>

// Everything painted through the layer while it is open lands on the target
// at its end with one drop shadow under the whole of it, as one picture
// casts it, not a shadow per stroke. Opened and closed by scope, so an early
// return cannot leave the target half drawn.
//
// The layer works in the target's device space: the shadow's offset stays on
// the page's axes however the painter is turned, and offset and blur grow
// with the painter's scale, as the rest of the drawing does. Only what falls
// inside `area` (in the painter's coordinates at opening) is kept; on a
// device with a size, the layer holds only what can show on it.
//
// The layer has page resolution: text drawn into it is laid out in points.
//
// A caller that keeps the drawing as shapes (a recording, a PDF) asks for
// the shadow alone and draws the same shapes over it itself, so that only
// the shadow becomes pixels. Into a recording replayed only on output that
// scales pictures itself (a PDF) the shadow alone is cast at the detail its
// blur shows, under a pixel a point.
class ShadowLayer
{
public:
    enum class Casting {
        ShadowAndDrawing,
        ShadowOnly,
    };

    ShadowLayer(QPainter &target, const QRectF &area, const DropShadow &shadow,
                Casting casting = Casting::ShadowAndDrawing);
    ~ShadowLayer();

    // All that decides a layer's pixels and its shadow besides what is
    // painted into it: two layers of equal settings painted alike cast the
    // same shadow.
    struct Setting
    {
        DropShadow shadow;
        QRectF area;
        Casting casting;
        QTransform toDevice;
        int deviceType = 0;
        QSize deviceSize{};
        qreal devicePixelRatio = 1;
        bool vectorOutput = false;

        bool operator==(const Setting &other) const = default;
    };
    static Setting settingFor(const QPainter &target, const QRectF &area, const DropShadow &shadow, Casting casting);

    // A shadow alone as the layer casts it, to be cast again without one.
    struct Cast
    {
        QImage image;
        QPointF at;
        // For a layer coarser than the device: the size the image is drawn at.
        std::optional<QSizeF> size;

        // Onto `target`, where the layer cast it.
        void drawOn(QPainter &target) const;
    };
    // Ends the painting and casts the shadow alone onto the target now,
    // answering it; the layer then casts nothing more when it goes.
    Cast castShadowOnly();

    // Paints into the layer, set up like the target (transform, pen, brush,
    // font, hints).
    QPainter &painter() { return m_painter; }

    // Whether the blur spreads each pixel so far that a shape painted into
    // the layer without smoothing casts the shadow a smoothed one does: the
    // steps along its edges are lost in the soft edge.
    bool blurHidesSteps() const;

    Q_DISABLE_COPY_MOVE(ShadowLayer)

private:
    QPainter &m_target;
    DropShadow m_shadow;
    Casting m_casting;
    QPoint m_origin;
    // The layer's size in device units.
    QSize m_extent;
    // Pixels per device unit when the layer is coarser than the device (to
    // suit a PDF's shadows, or to keep within the picture budget); one when
    // it has the device's pixels.
    qreal m_detail = 1;
    bool m_coarse = false;
    QImage m_layer;
    QPainter m_painter;
    bool m_cast = false;
};
