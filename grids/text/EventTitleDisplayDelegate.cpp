/*
 * Answers the event's own title, with no lead before it.
 */
#include "grids/text/EventTitleDisplayDelegate.h"

#include "model/Event.h"

EventTitleText EventTitleDisplayDelegate::titleOfEvent(const Event &event, const CalendarDate &) const
{
    return {event.titleAttributedString()};
}
