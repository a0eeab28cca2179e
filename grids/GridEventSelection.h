#pragma once

#include "model/CalendarDocumentServices.h"
#include "platform/notify/NotificationObserver.h"
#include "platform/store/ObjectSelection.h"

#include <QList>
#include <QVariant>

class Event;
class Grid;
class ManagedObject;
class Notification;

// The events selected in a grid's cells, kept in step with the calendar-wide
// selection (the event list's):
// - Selecting an event in the grid selects it calendar-wide too; an event
//   outside the dates the grid draws is selected calendar-wide only, though
//   replacing the selection still lets the grid's other events go.
// - An event that leaves the calendar-wide selection leaves the grid's; one
//   that comes or goes there is drawn again where the grid shows it, as is
//   an event (or an occurrence of a series) that asks to be redrawn.
// - After each pass of the grid's drawing, the selected events it did not
//   draw are unselected, here and calendar-wide: an event moved off the page,
//   deleted, or on a day the grid no longer shows.
// - Letting all events go posts "GridUnselectedAllEventsNotification" (the
//   grid as sender), only when there were any.
// Selecting is never an undo step. No event is kept alive, and one deleted
// since it was selected is never answered.
class GridEventSelection
{
public:
    explicit GridEventSelection(Grid &grid);
    GridEventSelection(const GridEventSelection &) = delete;
    GridEventSelection &operator=(const GridEventSelection &) = delete;

    // In the order selected.
    QList<ManagedObject *> events() const { return m_events.objects(); }
    bool isSelected(const ManagedObject *event) const { return m_events.contains(event); }
    bool isEmpty() const { return events().isEmpty(); }
    // The one starting first (the first selected of those starting together).
    Event *earliestSelectedEvent() const;
    // Only the grid's own set changes; the grid's cached drawing is shown again.
    void setEvents(const QList<ManagedObject *> &events);
    void add(ManagedObject *event);
    void remove(const ManagedObject *event);
    void clear();
    // Lets the events go unannounced, with the rest of the grid's working state.
    void forget() { m_events.set({}); }

    // As the grid's element selects and unselects events (calendar-wide).
    void selectEvent(ManagedObject *event, SelectionChange change);
    void unselectEvent(ManagedObject *event);
    // After a pass of the drawing.
    void dropUndrawnEvents();

    // Whether the event's days meet the dates the grid draws.
    bool eventOccursOnGrid(const Event &event) const;
    // A calendar event with a repeating rule, or an occurrence of one.
    static bool eventRecurs(const ManagedObject *event);

private:
    // The event of this grid's store that `sender` names, if any.
    Event *eventOf(const void *sender) const;
    bool isShowing(const Event *event) const;
    // The addresses a selection notice names, and the event of this grid's
    // store at one of them, if any.
    static QVariantList addressesOf(const Notification &notification);
    Event *eventAt(const QVariant &address) const;
    void eventsSelected(const Notification &notification);
    void eventsUnselected(const Notification &notification);
    void eventNeedsDisplay(const Notification &notification);

    Grid &m_grid;
    ObjectSelection m_events;
    NotificationObserver m_selectedObserver;
    NotificationObserver m_unselectedObserver;
    NotificationObserver m_needsDisplayObserver;
};
