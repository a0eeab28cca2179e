#pragma once

#include "graphics/DropShadow.h"
#include "graphics/ShadowLayer.h"
#include "grids/KeptEventShadows.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

// The drop shadows of a grid's events, cast in one go under all of them:
// every event's silhouette goes into the layer of its shadow (one layer for
// each different shadow, most grids need one), and when this goes each layer
// casts its shadow onto the target, kept off the events that do not hide it
// themselves. So no shadow ever darkens an event or its title, and a month
// of events costs one blur, not one an event.
class CellGridEventShadows
{
public:
    // `area` (in the target's coordinates) holds every silhouette.
    CellGridEventShadows(QPainter &target, const QRectF &area, KeptEventShadows &kept);
    ~CellGridEventShadows();
    Q_DISABLE_COPY_MOVE(CellGridEventShadows)

    // A silhouette that is a shape, in the target's coordinates.
    void cast(const DropShadow &shadow, const QPainterPath &silhouette);
    // One that only painting gives, painted at once.
    void cast(const DropShadow &shadow, const std::function<void(QPainter &)> &paintSilhouette);
    // Where no shadow may fall: inside an event's outline.
    void keepOff(const QPainterPath &outline);

private:
    // The silhouettes of one shadow: shapes only, kept until the end, or
    // painted into its layer as they come once one is not a shape.
    struct Shadow
    {
        DropShadow shadow;
        QList<QPainterPath> silhouettes;
        std::unique_ptr<ShadowLayer> layer;
    };

    Shadow &shadowFor(const DropShadow &shadow);
    ShadowLayer &layerFor(Shadow &shadow);
    static void paintSilhouette(ShadowLayer &layer, const QPainterPath &silhouette);
    static void paintInto(ShadowLayer &layer, const std::function<void(QPainter &)> &paintSilhouette);

    QPainter &m_target;
    QRectF m_area;
    KeptEventShadows &m_kept;
    std::vector<Shadow> m_shadows;
    // Where shadows may fall; empty while they may fall anywhere.
    QPainterPath m_whereShadowsFall;
};
