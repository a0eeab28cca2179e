#pragma once

#include "platform/values/CalendarDate.h"

#include <QRectF>

class Event;

// Where a drag from outside (a picture file) would land on a grid, kept for
// the overlay that shows it while the drag hovers. The grid's drag handling
// sets it; the codes are the grid's long-standing ones.
struct GridExternalDrag
{
    enum Target {
        None = 0,
        // The element itself: its background picture.
        Element = 1,
        EventTarget = 2,
        Day = 3,
        Title = 4,
        DayName = 5,
    };

    Target target = None;
    // The day, for Day.
    CalendarDate date;
    // What the overlay tints, in the element's own coordinates: the event's
    // frame, the day's cell, the title band or the day-name cell; null for
    // the element as a whole.
    QRectF rect;
    // The event, for EventTarget; by identity only.
    const Event *event = nullptr;
    // The day-name column, for DayName.
    int column = 0;
};
