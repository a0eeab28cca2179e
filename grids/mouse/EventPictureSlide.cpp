/*
 * Places an event's picture along the event's frame by the pointer's horizontal position alone.
 * The frame is the one taken at the press and stays fixed throughout the drag.
 */
#include "grids/mouse/EventPictureSlide.h"

#include "grids/Grid.h"
#include "model/Event.h"

#include <algorithm>

EventPictureSlide::EventPictureSlide(Grid &grid, Event &event, const QRectF &frame, const GridPoint &pressPoint)
    : m_grid(std::static_pointer_cast<Grid>(grid.shared_from_this()))
    , m_event(std::static_pointer_cast<Event>(event.shared_from_this()))
    , m_frame(frame)
    , m_threshold(grid, pressPoint)
{
}

void EventPictureSlide::dragTo(const PagePoint &pagePoint, DragInfoTip &)
{
    const GridPoint point = m_grid->convertPointFromLayout(pagePoint);
    if (!m_threshold.passedAt(point) || !(m_frame.width() > 0))
        return;
    // In a frame starting at 20 and 80 wide, a pointer at 60 gives 0.5 and one at 120 is held to
    // 1.
    const float place = float(std::clamp((point.x() - m_frame.x()) / m_frame.width(), 0.0, 1.0));
    if (place != m_event->imageLocX())
        m_event->setImageLocX(place);
}
