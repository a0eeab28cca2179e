/*
 * Decides whether an event is listed, by its kind or its selection on a grid, and then by its
 * title.
 */
#include "editing/eventlist/EventListFilter.h"

#include "model/Event.h"

int EventListFilter::kindBit(const Event &event)
{
    switch (event.type()) {
    case Event::CalendarEventType:
        return PlainEvents;
    case Event::RecurringEventType:
        return Occurrences;
    case Event::DetachedEventType:
        return DetachedOccurrences;
    default:
        return 0;
    }
}

bool EventListFilter::accepts(const Event &event) const
{
    if (shownKinds == 0)
        return false;
    // With a mask of 1 an occurrence (bit 2) gives 1 & 2 = 0 and passes only through gridSelected;
    // a bit of 0 never passes.
    if (!isKindShown(event) && !(kindBit(event) != 0 && gridSelected.contains(&event)))
        return false;
    return searchText.isEmpty() || event.title().contains(searchText, Qt::CaseInsensitive);
}
