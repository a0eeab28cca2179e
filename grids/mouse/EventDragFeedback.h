#pragma once

#include "platform/values/CalendarDate.h"

#include <QImage>
#include "graphics/SpacePoint.h"

#include <QPointF>
#include <QSizeF>

class Event;

// What a month grid shows while one of its events is dragged to another
// day: the event (drawn as a placeholder in its own day), the day it is
// over, and a picture of it that the drawing overlay centres on the
// pointer. Set only while such a drag runs.
struct EventDragFeedback
{
    // The day the pointer is over, when the event may go there.
    CalendarDate draggingEventInDate;
    const Event *draggingEvent = nullptr;
    QImage draggedEventImage;
    QSizeF draggedEventImageHalfSize;
    // The pointer on the page.
    PagePoint dragPoint;

    bool isActive() const { return draggingEvent || !draggingEventInDate.isNull(); }
    // Makes the picture of `event` as wide as a day of `startDaySize`: its
    // title on one line, cut at its end, over the event's fill colour at
    // 80 % in a rounded rectangle; none for no event.
    void setDraggedEvent(const Event *event, const QSizeF &startDaySize);
    void clear() { *this = EventDragFeedback(); }
};
