#pragma once

#include "graphics/DropShadow.h"
#include "graphics/ShadowLayer.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

// The event shadows a grid cast last, with what they were cast from. A grid
// drawn again after a change that leaves its events where they were (of the
// selection, of a cell, of a title's words) casts the same shadows from the
// same silhouettes: they are cast again as they are, without painting a
// layer, while the silhouettes, the shadow and the output stay the same.
class KeptEventShadows
{
public:
    struct Source
    {
        ShadowLayer::Setting setting;
        QList<QPainterPath> silhouettes;

        bool operator==(const Source &other) const = default;
    };

    const ShadowLayer::Cast *castFrom(const Source &source) const;
    // What one drawing cast, in place of what the last one did.
    void keepOnly(std::vector<std::pair<Source, ShadowLayer::Cast>> casts) { m_casts = std::move(casts); }

private:
    std::vector<std::pair<Source, ShadowLayer::Cast>> m_casts;
};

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

    QPainter &m_target;
    QRectF m_area;
    KeptEventShadows &m_kept;
    std::vector<Shadow> m_shadows;
    // Where shadows may fall; empty while they may fall anywhere.
    QPainterPath m_whereShadowsFall;
};
