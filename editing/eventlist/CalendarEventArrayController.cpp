/*
 * Lists a document's events as a table that is filtered, sorted and kept in step with the
 * calendar. Events of the calendar are held in a watched set; those the filter accepts become the
 * arranged rows, in the sort order. A small change moves single rows at once, while bulk changes,
 * undo and redo are gathered and taken in at the end of the event loop turn. Pending flags keep
 * such work from being queued twice, and any arrangement made earlier clears them. Rows hold plain
 * event pointers, so an event that leaves the calendar must also leave the rows.
 */
#include "editing/eventlist/CalendarEventArrayController.h"

#include "document/CalendarDocument.h"
#include "document/EventRemovalQuestion.h"
#include "elements/items/UndoableEdit.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/EventCast.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "model/RecurringEvent.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "platform/values/ShortTimeFormats.h"

#include <QLocale>

#include <utility>

namespace {

const QString EventsKey = QStringLiteral("events");
const QString TitleKey = QStringLiteral("title");
const QString StartKey = QStringLiteral("startDateAndTime");
const QString EndKey = QStringLiteral("endDateAndTime");

// An import of many events is sorted in once rather than row by row.
constexpr qsizetype MostRowsPutInOneByOne = 64;

// A null date gives an empty cell and an all-day event shows the day without a time. The locale is
// the default one, read at each call.
QString shortDateAndTime(const Event &event, const CalendarDate &date)
{
    if (date.isNull())
        return {};
    const QLocale locale;
    const QString day =
        locale.toString(QDate(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth()), QLocale::ShortFormat);
    if (event.allDay())
        return day;
    return day + QLatin1Char(' ') + locale.toString(QTime(date.hourOfDay(), date.minuteOfHour()), shortTimeFormat(locale));
}

} // namespace

// The identifiers double as sort keys. An unknown column gives an empty string, which sort() takes
// as a column it cannot sort by.
QString CalendarEventArrayController::columnIdentifier(int column)
{
    switch (column) {
    case TitleColumn:
        return TitleKey;
    case StartDateColumn:
        return StartKey;
    case EndDateColumn:
        return EndKey;
    default:
        return {};
    }
}

CalendarEventArrayController::CalendarEventArrayController(CalendarDocument &document, QObject *parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_sortOrder(document.settings().eventTableSortDescriptors())
{
    // Plain events are always listed in a window just opened.
    if (!(shownEventTypes() & EventListFilter::PlainEvents))
        toggleEventType(EventListFilter::PlainEvents);
    m_filter.shownKinds = shownEventTypes();
    // When a grid lets go of all its events, the filter's copy of the grids' selection is out of
    // date and is read again.
    m_gridsLetGo = NotificationCenter::defaultCenter().addObserver(
        GridUnselectedAllEventsNotification, nullptr, [this](const Notification &notification) {
            // Only grids of this document's calendar.
            if (m_document.calendar() && m_document.managedObjectContext()->registeredObject(notification.sender()))
                updatePredicate();
        });
    // The grids change their own selection around the document's; the list
    // looks at them once they are done, at the end of the turn.
    const auto checkGrids = [this] {
        // The two signals can arrive many times in one turn. The first sets the flag and queues
        // one check; the others return here until that check has run.
        if (std::exchange(m_gridCheckPending, true))
            return;
        EventLoopTurn::atEnd(EventLoopTurn::UpdateBoundViews, [this] {
            m_gridCheckPending = false;
            if (selectedEventsOnSelectedGrids() != m_filter.gridSelected)
                updatePredicate();
        }, this);
    };
    connect(&m_document, &CalendarDocument::eventSelectionChanged, this, checkGrids);
    connect(&m_document, &CalendarDocument::displayItemSelectionChanged, this, checkGrids);
    // Comes last, as it fills the watched set and makes the first arrangement with the sort order
    // and shown kinds set above.
    observeContent();
}

CalendarEventArrayController::~CalendarEventArrayController()
{
    // Another list may have taken this one's place in the document; only its own entry is cleared.
    if (m_document.eventList() == this)
        m_document.setEventList(nullptr);
}

// The table ---------------------------------------------------------------------------

int CalendarEventArrayController::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent, which would be a cell, has no rows below it.
    return parent.isValid() ? 0 : int(m_arranged.size());
}

int CalendarEventArrayController::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CalendarEventArrayController::data(const QModelIndex &index, int role) const
{
    const Event *event = eventAt(index.row());
    if (!event)
        return {};
    // Hands out the event's address as a number; the receiver has to cast it back to an Event
    // pointer.
    if (role == EventRole)
        return QVariant::fromValue(quintptr(event));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case TitleColumn:
        return event->title();
    // The edit role gives the date value itself, the display role its text in the user's locale.
    case StartDateColumn:
        return role == Qt::EditRole ? QVariant::fromValue(event->startDateAndTime())
                                    : QVariant(shortDateAndTime(*event, event->startDateAndTime()));
    case EndDateColumn:
        return role == Qt::EditRole ? QVariant::fromValue(event->endDateAndTime())
                                    : QVariant(shortDateAndTime(*event, event->endDateAndTime()));
    default:
        return {};
    }
}

QVariant CalendarEventArrayController::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const titles[] = {"EventListTitleColumn", "EventListStartColumn", "EventListEndColumn"};
    // The range is tested before the array is read; a section outside the columns gets an empty
    // value.
    return section >= 0 && section < ColumnCount ? ovString(QLatin1String(titles[section])) : QVariant();
}

Qt::ItemFlags CalendarEventArrayController::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == TitleColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CalendarEventArrayController::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Event *event = eventAt(index.row());
    if (!event || role != Qt::EditRole || index.column() != TitleColumn)
        return false;
    const QString title = value.toString();
    // An unchanged title leaves before the undo step is opened, so that no empty step is recorded.
    if (title == event->title())
        return false;
    {
        // The inner block closes the undo step before the views are told of the new title.
        const UndoableEdit edit(*event, "EventEditTitleActionName");
        event->setTitle(title);
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

void CalendarEventArrayController::sort(int column, Qt::SortOrder order)
{
    const QString key = columnIdentifier(column);
    if (key.isEmpty())
        return;
    // The chosen column leads and the earlier keys follow as tie-breakers. A list sorted by start
    // and then title becomes, after a click on the title, sorted by title and then start.
    QList<SortDescriptor> descriptors{SortDescriptor{key, order == Qt::AscendingOrder,
                                                     column == TitleColumn ? SortComparator::CaseInsensitiveNumericCompare
                                                                           : SortComparator::Compare}};
    // The chosen column's earlier descriptor is dropped, so a key does not appear twice.
    for (const SortDescriptor &kept : m_sortOrder.descriptors())
        if (kept.key != key)
            descriptors.append(kept);
    m_sortOrder = EventListSortOrder(descriptors);
    m_document.settings().setEventTableSortDescriptors(descriptors);
    rearrangeObjects();
}

std::optional<CalendarEventArrayController::SortedColumn> CalendarEventArrayController::sortedColumn() const
{
    if (m_sortOrder.descriptors().isEmpty())
        return std::nullopt;
    const SortDescriptor &leading = m_sortOrder.descriptors().first();
    // Documents may sort by the day alone ("startDate"): its column all the same.
    for (int column = TitleColumn; column < ColumnCount; ++column) {
        const QString key = columnIdentifier(column);
        // A leading key "startDate" with "AndTime" added gives "startDateAndTime", which is the
        // start column's identifier.
        if (leading.key == key || key.startsWith(leading.key + QLatin1String("AndTime")))
            return SortedColumn{column, leading.ascending ? Qt::AscendingOrder : Qt::DescendingOrder};
    }
    return std::nullopt;
}

int CalendarEventArrayController::rowOfEvent(const Event *event) const
{
    // Searches the rows from the top and gives -1 for an event that has no row, because it is
    // filtered out or not in the list.
    return int(m_arranged.indexOf(event));
}

// Filtering and order -------------------------------------------------------------------

int CalendarEventArrayController::shownEventTypes()
{
    // Read from the user settings at each call. The filter keeps the value it was last arranged
    // with, and a difference between the two shows that the rows are stale.
    return int(UserSettings::standard().integerForKey(EventListShownTypes));
}

void CalendarEventArrayController::toggleEventType(int kind)
{
    // Only a single kind is let through, so the exclusive or below flips just that kind: shown
    // becomes hidden and hidden becomes shown.
    if (kind != EventListFilter::PlainEvents && kind != EventListFilter::Occurrences
        && kind != EventListFilter::DetachedOccurrences)
        return;
    UserSettings::standard().setInteger(shownEventTypes() ^ kind, EventListShownTypes);
    updatePredicate();
}

void CalendarEventArrayController::searchForStuff(const QString &text)
{
    if (text == m_filter.searchText)
        return;
    m_filter.searchText = text;
    rearrangeObjects();
}

void CalendarEventArrayController::updatePredicate()
{
    // The grids' selection is part of the filter, so it has to be read before the events are
    // filtered again.
    m_filter.gridSelected = selectedEventsOnSelectedGrids();
    rearrangeObjects();
}

void CalendarEventArrayController::rearrangeObjects()
{
    // This takes in every change a deferred arrangement was asked for: an
    // import arranges its thousands of events at once and need not sort them
    // again at the end of the turn.
    m_eventChangedRearrangePending = false;
    m_rowsChangePending = false;
    // Waiting arrivals must join the watched set first, since the loop below passes over events
    // that are not in it.
    watchArrivals();
    m_filter.shownKinds = shownEventTypes();
    QList<Event *> arranged;
    const Calendar *calendar = m_document.calendar();
    // With no kind shown the table is empty, whatever the search text or the grids' selection.
    if (m_filter.shownKinds != 0 && calendar) {
        arranged.reserve(m_watched.size());
        // In the document's order, which the sort keeps among rows it ranks
        // equal: the watched table's own order follows memory addresses, and
        // would order them differently from one run to the next.
        EventCast asEvent;
        for (ManagedObject *object : calendar->allEvents())
            if (Event *event = asEvent(object); event && m_watched.contains(event) && m_filter.accepts(*event))
                arranged.append(event);
        m_sortOrder.sort(arranged);
    }
    installArranged(std::move(arranged));
}

// Events that came together join the rows in their places and those that
// went leave theirs; the rows that stay keep their order. Anything else the
// list was asked to take in arranges it all again.
void CalendarEventArrayController::arrangeComingAndGoing()
{
    // Merging relies on the present rows being in order and still accepted. A changed event or a
    // change of the shown kinds can break that, so everything is then arranged again.
    if (m_eventChangedRearrangePending || shownEventTypes() != m_filter.shownKinds) {
        rearrangeObjects();
        return;
    }
    m_rowsChangePending = false;
    QList<Event *> coming = watchArrivals();
    // Only the newcomers are filtered. The staying rows passed the filter before, and a change to
    // one of them would have set the flag tested above.
    coming.removeIf([this](const Event *event) { return !m_filter.accepts(*event); });
    QList<Event *> staying;
    staying.reserve(m_arranged.size());
    for (Event *event : std::as_const(m_arranged))
        if (m_watched.contains(event))
            staying.append(event);
    installArranged(m_sortOrder.merged(staying, std::move(coming)));
}

void CalendarEventArrayController::rearrangeObjectsIfStale()
{
    // Brings waiting work forward for a caller that needs the rows now. The flags are cleared on
    // the way, so the calls already queued for the end of the turn find nothing to do.
    if (m_eventChangedRearrangePending || m_rowsChangePending || m_filter.shownKinds != shownEventTypes())
        arrangeComingAndGoing();
}

void CalendarEventArrayController::installArranged(QList<Event *> rows)
{
    // The rows count as the same when both lists have equal length and each old event is found
    // among the new. Going from A, B, C to C, A, B is a mere reordering; going from A, B to A, C
    // is a reset.
    bool sameRows = rows.size() == m_arranged.size();
    QHash<const Event *, int> newRows;
    if (sameRows) {
        newRows.reserve(rows.size());
        for (int row = 0; row < rows.size(); ++row)
            newRows.insert(rows[row], row);
        for (const Event *event : std::as_const(m_arranged))
            if (!newRows.contains(event)) {
                sameRows = false;
                break;
            }
    }
    if (!sameRows) {
        beginResetModel();
        m_arranged = std::move(rows);
        endResetModel();
    } else {
        // Only the order changed: the view keeps its selection and scroll place.
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // The view's stored indexes are moved to the new rows. With A, B, C becoming C, A, B, an
        // index on B goes from row 1 to row 2. This must happen before m_arranged is replaced, as
        // the old rows tell which event an index stood for.
        const QModelIndexList persistent = persistentIndexList();
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex &index : persistent) {
            const int row = newRows.value(m_arranged.value(index.row()), -1);
            moved.append(row < 0 ? QModelIndex() : createIndex(row, index.column()));
        }
        m_arranged = std::move(rows);
        changePersistentIndexList(persistent, moved);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    // Sent after either way of installing the rows, even when they came out exactly as before.
    Q_EMIT arranged();
}

QSet<const Event *> CalendarEventArrayController::selectedEventsOnSelectedGrids() const
{
    // Being a set, it holds an event selected on two grids once, and it can be compared with the
    // filter's copy whatever the order of selection.
    QSet<const Event *> events;
    for (const DisplayItem *item : m_document.selectedDisplayItems())
        if (const auto *grid = dynamic_cast<const Grid *>(item))
            for (ManagedObject *object : grid->gridSelectedEvents())
                if (const auto *event = dynamic_cast<const Event *>(object))
                    events.insert(event);
    return events;
}

// Content --------------------------------------------------------------------------------

void CalendarEventArrayController::observeContent()
{
    // Everything known of the former events is dropped before the calendar is read again, so this
    // can be called for a first filling as well as for a replaced set of events. Without a
    // calendar the list ends up empty.
    m_watched.clear();
    m_arrivals.clear();
    m_departed.clear();
    m_eventsObservation.reset();
    m_eventsShownObservation.reset();
    if (Calendar *calendar = m_document.calendar()) {
        m_eventsObservation =
            calendar->observeKey(EventsKey, [this](const KeyChange &change) { eventsChanged(change); });
        // One observation on the context serves all events, in place of one for each. It also
        // reports objects that are not in this list, hence the test against the watched set.
        m_eventsShownObservation = m_document.managedObjectContext()->observeKeyOfEveryObject(
            Event::keys().eventListRefreshProperty.name(),
            std::make_shared<const KeyObserverList::Callback>([this](const KeyChange &change) {
                if (m_watched.contains(change.object))
                    scheduleRearrangement();
            }));
        // The calendar may still list an event that is marked deleted; such events are not watched
        // and so get no row.
        const QList<ManagedObject *> events = calendar->allEvents();
        m_watched.reserve(events.size());
        EventCast asEvent;
        for (ManagedObject *object : events)
            if (Event *event = asEvent(object); event && !event->isDeleted())
                m_watched.insert(event);
    }
    updatePredicate();
}

void CalendarEventArrayController::eventsChanged(const KeyChange &change)
{
    if (change.prior)
        return;
    // The whole set of events was replaced. The rows are emptied first, so that they no longer
    // refer to events of the former set while the new one is read.
    if (change.kind == KeyChangeKind::Setting) {
        beginResetModel();
        m_arranged.clear();
        endResetModel();
        observeContent();
        return;
    }
    // One by one, each of thousands of events coming or going (an import,
    // its undo and redo) would move the rows, and the selection, of all.
    const bool together = isTakingEventsTogether() || m_document.undoManager()->isUndoing() ||
                          m_document.undoManager()->isRedoing();
    // Up to 64 events are placed singly; with 65 the watched set is updated in the loop and the
    // rows are arranged once after it.
    const bool oneByOne = !together && change.objects.size() <= MostRowsPutInOneByOne;
    for (ManagedObject *object : change.objects) {
        Event *event = m_asEvent(object);
        if (!event)
            continue;
        if (change.kind == KeyChangeKind::Insertion) {
            if (m_watched.contains(event))
                continue;
            if (together) {
                // An event can leave and come back before the rows are changed. Left among the
                // departed, it would be passed over by watchArrivals().
                m_departed.remove(event);
                m_arrivals.append(event);
                continue;
            }
            // Watched even if the filter turns it down, so that a later change to the event can
            // still bring it into the rows.
            m_watched.insert(event);
            if (oneByOne)
                insertRow(event);
        } else {
            // Leaves the watched set at once, also when changes are gathered: its notices are then
            // ignored, and the next arrangement drops its row.
            m_watched.remove(event);
            // Departures matter only while arrivals wait, as the event may be among them. It is
            // noted here instead of being searched for in that list.
            if (!m_arrivals.isEmpty())
                m_departed.insert(event);
            if (oneByOne)
                removeRow(event);
        }
    }
    if (together)
        scheduleRowsChange();
    else if (!oneByOne)
        rearrangeObjects();
}

// Events that came together are watched only once they are all in: watched
// one by one, each would tell the list of every key its setting up touches.
// Those that left again are passed over unread, and one that came twice is
// taken once.
QList<Event *> CalendarEventArrayController::watchArrivals()
{
    QList<Event *> arrived;
    if (m_arrivals.isEmpty())
        return arrived;
    arrived.reserve(m_arrivals.size());
    m_watched.reserve(m_watched.size() + m_arrivals.size());
    for (Event *event : std::as_const(m_arrivals)) {
        if (m_departed.contains(event) || m_watched.contains(event))
            continue;
        m_watched.insert(event);
        arrived.append(event);
    }
    // Cleared together, because the departed are kept only to be checked against these arrivals.
    // What is returned is in order of arrival, not sorted.
    m_arrivals.clear();
    m_departed.clear();
    return arrived;
}

void CalendarEventArrayController::insertRow(Event *event)
{
    if (!m_filter.accepts(*event))
        return;
    // The index is found by the sort order, which supposes that the rows are already sorted by it.
    const int row = int(m_sortOrder.insertionIndex(m_arranged, *event));
    beginInsertRows({}, row, row);
    m_arranged.insert(row, event);
    endInsertRows();
}

void CalendarEventArrayController::removeRow(Event *event)
{
    const int row = rowOfEvent(event);
    // An event the filter kept out has no row to remove.
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_arranged.removeAt(row);
    endRemoveRows();
}

void CalendarEventArrayController::scheduleRearrangement()
{
    // The flag's old value tells whether a call is already queued, so many changed keys in one
    // turn lead to one arrangement.
    if (std::exchange(m_eventChangedRearrangePending, true))
        return;
    EventLoopTurn::atEnd(EventLoopTurn::UpdateBoundViews, [this] { deferredEventChangedRearrangeObjects(); }, this);
}

void CalendarEventArrayController::scheduleRowsChange()
{
    if (std::exchange(m_rowsChangePending, true))
        return;
    EventLoopTurn::atEnd(EventLoopTurn::UpdateBoundViews, [this] {
        // The flag is tested again at the end of the turn, since an arrangement made in between
        // has already taken the changes in.
        if (m_rowsChangePending)
            arrangeComingAndGoing();
    }, this);
}

void CalendarEventArrayController::deferredEventChangedRearrangeObjects()
{
    if (m_eventChangedRearrangePending)
        rearrangeObjects();
}

// Selection from the grids ---------------------------------------------------------------

void CalendarEventArrayController::selectEvent(Event *event, bool addToSelection)
{
    if (!event)
        return;
    // An event without a row, or of a hidden kind, may be acceptable only through the grids'
    // selection. The filter reads that selection anew before the document selects the event.
    if (rowOfEvent(event) < 0 || !m_filter.isKindShown(*event))
        updatePredicate();
    m_document.selectEvent(event, addToSelection ? SelectionChange::Add : SelectionChange::Replace);
}

void CalendarEventArrayController::unselectEvent(Event *event)
{
    if (!event)
        return;
    m_document.unselectEvent(event);
    // Here the document lets go of the event first. Only a hidden kind needs the filter refreshed,
    // as its row can depend on the grids' selection.
    if (!m_filter.isKindShown(*event))
        updatePredicate();
}

// Commands -------------------------------------------------------------------------------

CalendarEvent *CalendarEventArrayController::add()
{
    CalendarEvent *event = m_document.newCalendarEventForDate({}, {}, MoreToCome::No, {});
    // Arranged at once and not at the end of the turn, so that the new event, if the filter
    // accepts it, has its row when the caller receives it.
    if (event)
        rearrangeObjects();
    return event;
}

bool CalendarEventArrayController::canRemove() const
{
    return !m_document.selectedEvents().isEmpty();
}

void CalendarEventArrayController::remove()
{
    // Kept in a list of its own, because the selection is cleared before the events are deleted.
    // The question comes last in the test, so the user is asked only when there is something to
    // delete.
    const QList<ManagedObject *> events = m_document.selectedEvents();
    if (events.isEmpty() || !m_document.calendar() || !EventRemovalQuestion::shouldRemoveEvents(events))
        return;
    // Opened on the calendar, not on an event, and held until the loop ends, so one undo brings
    // all the events back.
    const UndoableEdit removal(*m_document.calendar(), "DeleteCalendarEventActionName");
    m_document.clearEventListSelection();
    for (ManagedObject *event : events)
        deleteEventOfTheUser(event);
}

void CalendarEventArrayController::cut()
{
    m_document.cutEvents(m_document.selectedEvents(), nullptr);
}

void CalendarEventArrayController::copy()
{
    m_document.copyEvents(m_document.selectedEvents(), nullptr);
}

void CalendarEventArrayController::paste()
{
    // An empty result means that nothing was pasted, and the rows are left as they are.
    if (!m_document.pasteEventsOnDate({}, nullptr).isEmpty())
        rearrangeObjects();
}

void CalendarEventArrayController::deleteSelection()
{
    // Hands the selection straight to the document; unlike remove(), it puts no question and opens
    // no undo step here.
    m_document.deleteEvents(m_document.selectedEvents());
}

bool CalendarEventArrayController::canPaste() const
{
    return m_document.canPasteEventsFromPasteboard(nullptr);
}

void CalendarEventArrayController::addEvents(const QList<ManagedObject *> &events)
{
    // Gathered arrivals get their rows first, so that the selection set next can find them in the
    // table.
    arrangeComingAndGoing();
    m_document.setSelectedEvents(events);
}
