#pragma once

#include "graphics/DropShadow.h"
#include "graphics/ShadowLayer.h"

#include <QPainterPath>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

// The drop shadows of a grid's events, cast in one go under all of them:
// every event's silhouette is painted into the layer of its shadow (one
// layer for each different shadow, most grids need one), and when this goes
// each layer casts its shadow onto the target, kept off the events that do
// not hide it themselves. So no shadow ever darkens an event or its title,
// and a month of events costs one blur, not one an event.
class CellGridEventShadows
{
public:
    // `area` (in the target's coordinates) holds every silhouette.
    CellGridEventShadows(QPainter &target, const QRectF &area);
    ~CellGridEventShadows();
    Q_DISABLE_COPY_MOVE(CellGridEventShadows)

    void cast(const DropShadow &shadow, const std::function<void(QPainter &)> &paintSilhouette);
    // Where no shadow may fall: inside an event's outline.
    void keepOff(const QPainterPath &outline);

private:
    QPainter &m_target;
    QRectF m_area;
    std::vector<std::pair<DropShadow, std::unique_ptr<ShadowLayer>>> m_layers;
    // Where shadows may fall; empty while they may fall anywhere.
    QPainterPath m_whereShadowsFall;
};
