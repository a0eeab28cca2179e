#pragma once

#include "platform/values/CalendarDate.h"

#include <QImage>
#include <QPointF>

class Event;

// An event being dragged to another day of a month grid, as the drawing
// shows it: the event stays in its cell as a placeholder, the day under the
// pointer is tinted and the event's picture follows the pointer. The grid's
// mouse handling sets it for the length of the drag.
struct MonthGridEventDrag
{
    // By identity; null while no event is dragged.
    const Event *draggingEvent = nullptr;
    // The day the event would go to; null while there is none.
    CalendarDate draggingEventInDate;
    // The event's title on its fill, drawn centred on the pointer.
    QImage draggedEventImage;
    // Where the pointer is, in page coordinates.
    QPointF dragPoint;
};
