#pragma once

#include "grids/GridPoint.h"
#include "grids/mouse/DragThreshold.h"
#include "grids/mouse/GridDrag.h"

#include <QRectF>

#include <memory>

class Event;
class Grid;

// The picture of the one selected event slid sideways across the event's
// frame: past the drag threshold each step puts the picture's horizontal
// place at the pointer, as a fraction of the frame's width held to 0-1.
class EventPictureSlide : public GridDrag
{
public:
    // `frame`: the bounds of the event as drawn; `pressPoint` where the
    // press landed; both in the grid's own coordinates.
    EventPictureSlide(Grid &grid, Event &event, const QRectF &frame, const GridPoint &pressPoint);

    void dragTo(const PagePoint &pagePoint, DragInfoTip &tip) override;

private:
    std::shared_ptr<Grid> m_grid;
    std::shared_ptr<Event> m_event;
    QRectF m_frame;
    DragThreshold m_threshold;
};
