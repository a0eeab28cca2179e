/*
 * Keeps a grid's set of selected events and the calendar-wide selection in step, in both
 * directions. Calls from the grid change the set and go on to DisplayItem; notices come back
 * carrying addresses, which are looked up in the grid's store before use. The record of the last
 * drawing decides whether a notice leads to a redraw and which selected events are let go after a
 * pass.
 */
#include "grids/GridEventSelection.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ManagedObjectContext.h"

#include <algorithm>

GridEventSelection::GridEventSelection(Grid &grid)
    : m_grid(grid)
{
    // With no sender given, notices about events of other stores arrive too; the handlers sort
    // them out by looking each address up in this grid's store.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_selectedObserver = center.addObserver(EventSelectedNotification, nullptr,
                                            [this](const Notification &notice) { eventsSelected(notice); });
    m_unselectedObserver = center.addObserver(EventUnselectedNotification, nullptr,
                                              [this](const Notification &notice) { eventsUnselected(notice); });
    m_needsDisplayObserver = center.addObserver(EventNeedsDisplayNotification, nullptr,
                                                [this](const Notification &notice) { eventNeedsDisplay(notice); });
}

Event *GridEventSelection::earliestSelectedEvent() const
{
    Event *earliest = nullptr;
    for (ManagedObject *object : events())
        if (auto *event = dynamic_cast<Event *>(object);
            event && (!earliest || event->startDateAndTime() < earliest->startDateAndTime()))
            earliest = event;
    return earliest;
}

void GridEventSelection::setEvents(const QList<ManagedObject *> &events)
{
    m_events.set(events);
    // Asked for even when the set comes out the same, unlike in add and remove, which redraw only
    // after a real change.
    m_grid.redraw().needsCacheRedisplay();
}

void GridEventSelection::add(ManagedObject *event)
{
    if (m_events.add(event))
        m_grid.redraw().needsCacheRedisplay();
}

void GridEventSelection::remove(const ManagedObject *event)
{
    if (m_events.remove(event))
        m_grid.redraw().needsCacheRedisplay();
}

void GridEventSelection::clear()
{
    if (!m_events.set({}))
        return;
    // A Grid pointer and its ManagedObject pointer can differ in address when a class has several
    // bases; the cast settles which one observers see as the sender.
    NotificationCenter::defaultCenter().post(GridUnselectedAllEventsNotification,
                                             static_cast<const ManagedObject *>(&m_grid));
    m_grid.redraw().needsOverlaySelectionUpdate();
}

void GridEventSelection::selectEvent(ManagedObject *event, SelectionChange change)
{
    const QList<ManagedObject *> selected = events();
    const bool othersSelected = std::any_of(selected.cbegin(), selected.cend(),
                                            [event](const ManagedObject *other) { return other != event; });
    // With A and B selected, replacing by B clears both and adds B again below. With B alone
    // selected nothing is cleared, so no notice of an emptied selection goes out.
    if (othersSelected && change == SelectionChange::Replace)
        clear();
    if (const auto *shown = dynamic_cast<const Event *>(event); shown && eventOccursOnGrid(*shown)) {
        add(event);
        m_grid.redraw().needsUIUpdate();
    }
    // Naming DisplayItem runs its version even if Grid overrides it, so the call cannot come back
    // here through such an override. It runs for events outside the grid's dates as well.
    m_grid.DisplayItem::selectEvent(event, change);
    m_grid.redraw().needsOverlaySelectionUpdate();
}

void GridEventSelection::unselectEvent(ManagedObject *event)
{
    // Removed before the calendar-wide step: if that step leads to an unselected notice,
    // eventsUnselected no longer finds the event selected and does not call this again.
    remove(event);
    m_grid.DisplayItem::unselectEvent(event);
    m_grid.redraw().needsOverlaySelectionUpdate();
    m_grid.redraw().needsUIUpdate();
}

void GridEventSelection::dropUndrawnEvents()
{
    const GridDisplayRecord &drawn = m_grid.displayRecord();
    // The loop walks a list returned by value, so unselectEvent can change the set meanwhile.
    for (ManagedObject *event : events())
        if (!drawn.isEventShowing(dynamic_cast<const Event *>(event)))
            unselectEvent(event);
}

bool GridEventSelection::eventOccursOnGrid(const Event &event) const
{
    const CalendarDate first = m_grid.gridDrawingStartDate();
    const CalendarDate last = m_grid.gridDrawingEndDate();
    // Both ends count and times are ignored. For a grid drawing 1 to 31 May, an event from 30
    // April to 1 May meets it, as does one starting late on 31 May. Without both dates nothing
    // does.
    return !first.isNull() && !last.isNull() && event.startDate().isLessThanOrEqualToIgnoringTime(last)
        && event.endDate().isGreaterThanOrEqualToIgnoringTime(first);
}

bool GridEventSelection::eventRecurs(const ManagedObject *event)
{
    // A calendar event needs a rule that really recurs, while an occurrence counts by its type
    // alone.
    if (const auto *master = dynamic_cast<const CalendarEvent *>(event)) {
        const Recurrence *rule = master->recurrence();
        return rule && rule->recurs();
    }
    return dynamic_cast<const RecurringEvent *>(event) != nullptr;
}

Event *GridEventSelection::eventOf(const void *sender) const
{
    // The address serves only as a key for the context and is not read through here, as it may
    // name an object of another store.
    const ManagedObjectContext *context = m_grid.managedObjectContext();
    return context ? dynamic_cast<Event *>(context->registeredObject(sender)) : nullptr;
}

bool GridEventSelection::isShowing(const Event *event) const
{
    return m_grid.displayRecord().isEventShowing(event);
}

QVariantList GridEventSelection::addressesOf(const Notification &notification)
{
    // A notice without this entry gives an empty list, so the handlers' loops do nothing.
    return notification.userInfo().value(EventSelectionChangeEvents).toList();
}

Event *GridEventSelection::eventAt(const QVariant &address) const
{
    return eventOf(reinterpret_cast<const void *>(address.value<quintptr>()));
}

// The first of the events the grid shows is enough to draw it again: of
// thousands an import selects, the rest are not looked at, nor any when the
// grid drew no event at all.
void GridEventSelection::eventsSelected(const Notification &notification)
{
    if (!m_grid.displayRecord().hasDisplayedEvents())
        return;
    for (const QVariant &address : addressesOf(notification))
        if (const Event *event = eventAt(address); event && isShowing(event)) {
            m_grid.redraw().needsCacheRedisplay();
            return;
        }
}

void GridEventSelection::eventsUnselected(const Notification &notification)
{
    bool shown = false;
    for (const QVariant &address : addressesOf(notification)) {
        Event *event = eventAt(address);
        if (!event)
            continue;
        if (isSelected(event))
            unselectEvent(event);
        // Once one event is known to show, the lookup is skipped, but the loop goes on because the
        // remaining events must still leave the grid's selection.
        shown = shown || isShowing(event);
    }
    if (shown)
        m_grid.redraw().needsCacheRedisplay();
}

void GridEventSelection::eventNeedsDisplay(const Notification &notification)
{
    const Event *event = eventOf(notification.sender());
    if (!event)
        return;
    bool shown = isShowing(event);
    // The master of a series may be undrawn while its occurrences are on the page, so one drawn
    // occurrence is enough.
    if (const auto *master = dynamic_cast<const CalendarEvent *>(event); master && !shown) {
        const QList<RecurringEvent *> occurrences = master->ovRecurringEvents();
        shown = std::any_of(occurrences.cbegin(), occurrences.cend(),
                            [this](const RecurringEvent *occurrence) { return isShowing(occurrence); });
    }
    if (shown)
        m_grid.needsDisplay();
}
