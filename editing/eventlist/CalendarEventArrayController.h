#pragma once

#include "document/EventListServices.h"
#include "editing/eventlist/EventListFilter.h"
#include "editing/eventlist/EventListSortOrder.h"
#include "model/EventCast.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/KeyObservation.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>

#include <memory>
#include <optional>

class CalendarDocument;
class CalendarEvent;
class Event;
class QMimeData;

// The event list's rows: every event of the document's calendar that the
// filter lets through (EventListFilter: the search text, the kinds chosen by
// "EventListShownTypes" and the events selected on selected grids), in the
// order of the document's sort descriptors. The rows point at the calendar's
// own events; nothing is copied.
//
// Events that come and go are put in or taken out where they belong, except
// while an import runs or an undo or redo replays: those join or leave the
// list together at the end of the event-loop turn (or when the import hands
// them over), merged into the rows already sorted. A change of what the list
// shows of an event (its title or dates) sorts the list again once at the end
// of the turn, however many changed. The
// selection is the document's; the list never holds one of its own.
class CalendarEventArrayController : public QAbstractTableModel, public EventListServices
{
    Q_OBJECT
public:
    enum Column {
        TitleColumn,
        StartDateColumn,
        EndDateColumn,
        ColumnCount,
    };
    // The row's event, as a pointer, under this role.
    static constexpr int EventRole = Qt::UserRole + 1;
    // "title", "startDateAndTime", "endDateAndTime": the columns' identifiers
    // and the keys they sort by.
    static QString columnIdentifier(int column);

    explicit CalendarEventArrayController(CalendarDocument &document, QObject *parent = nullptr);
    ~CalendarEventArrayController() override;

    CalendarDocument &document() const { return m_document; }

    // The table -----------------------------------------------------------------
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A title typed in place: one undo step.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // A click on a column's header: that column's key leads the document's
    // sort descriptors.
    void sort(int column, Qt::SortOrder order) override;
    struct SortedColumn
    {
        int column;
        Qt::SortOrder order;
    };
    // The column of the leading sort descriptor and its order, which the
    // header's arrow shows; none when that key is no column's.
    std::optional<SortedColumn> sortedColumn() const;

    const QList<Event *> &arrangedObjects() const { return m_arranged; }
    Event *eventAt(int row) const { return m_arranged.value(row); }
    // -1 when the event is not listed.
    int rowOfEvent(const Event *event) const;

    // Filtering and order ---------------------------------------------------------
    // The mask of "EventListShownTypes".
    static int shownEventTypes();
    // Flips one kind's bit (1, 2 or 4; any other value does nothing).
    void toggleEventType(int kind);
    QString searchText() const { return m_filter.searchText; }
    // The toolbar's search field; an empty text lists everything again.
    void searchForStuff(const QString &text);
    // Filters and sorts again now.
    void rearrangeObjects();
    // Filters and sorts again only if the rows may be out of date: the kinds
    // shown were changed for all windows from another one, or a change of
    // the events, or events that came or went, are still to be sorted in
    // (only those then). Otherwise the rows are already
    // what a rearrangement would give.
    void rearrangeObjectsIfStale();
    // The events selected on selected grids may have changed (a grid
    // selected or let go of events, another grid was selected): those of a
    // hidden kind come into or go out of the list.
    void updatePredicate();

    // Selection from the grids ------------------------------------------------------
    // An event of a hidden kind comes into the list first, so the list can
    // show it selected.
    void selectEvent(Event *event, bool addToSelection);
    void unselectEvent(Event *event);

    // Commands ----------------------------------------------------------------------
    // A new event on the current page's first day, selected alone.
    CalendarEvent *add();
    // The selected events go, after the question for repeating series.
    void remove();
    bool canRemove() const;
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    bool canPaste() const;

    // EventListServices
    void addEvents(const QList<ManagedObject *> &events) override;

Q_SIGNALS:
    // The rows were filtered and sorted anew: what the cells cache goes, and
    // the view shows the document's selection again.
    void arranged();

private:
    void observeContent();
    // The events that came together, now watched, in the order they came.
    QList<Event *> watchArrivals();
    void eventsChanged(const KeyChange &change);
    void insertRow(Event *event);
    void removeRow(Event *event);
    void eventChanged();
    void scheduleRearrangement();
    void scheduleRowsChange();
    void arrangeComingAndGoing();
    void deferredEventChangedRearrangeObjects();
    QSet<const Event *> selectedEventsOnSelectedGrids() const;
    void installArranged(QList<Event *> rows);

    CalendarDocument &m_document;
    EventListFilter m_filter;
    EventListSortOrder m_sortOrder;
    QList<Event *> m_arranged;
    // Every event of the calendar, whose changes to what the list shows of
    // them it follows through one observation of the whole context.
    QSet<const ManagedObject *> m_watched;
    KeyObservation m_eventsShownObservation;
    // Events that came together and are not watched yet, in the order they
    // came (an import's, which keep that order among equals in the list);
    // they are listed when the list arranges itself next, which their coming
    // scheduled. Those of them that left again meanwhile are in m_departed,
    // and only compared, never read: they may be freed.
    QList<Event *> m_arrivals;
    QSet<const Event *> m_departed;
    KeyObservation m_eventsObservation;
    // Kept from one change of the calendar's events to the next: an import's
    // thousands of events come a change each, all of one class.
    EventCast m_asEvent;
    NotificationObserver m_gridsLetGo;
    bool m_eventChangedRearrangePending = false;
    bool m_rowsChangePending = false;
    bool m_gridCheckPending = false;
};
