/*
 * Keeps a repeating event, the master, in step with its series: the occurrences its rule gives,
 * the detached events split off from it, and the display locations of single days. Generation
 * works out the days of the rule within the calendar's range, deletes and makes occurrences, and
 * empties the by-day catalogue, so catalogEvents() has to follow before the series is asked for by
 * day. The catalogue holds occurrences and detached events; the master is added when a question is
 * answered. Key change notices pass look changes on to the occurrences, drop the calendar's day
 * lists and, during undo or redo, ask the context to make derived objects again. Edits of dates
 * and titles go through SeriesChangeQuestion, and splitting a series through SeriesEditor.
 */
#include "model/CalendarEvent.h"

#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/DetachedEvent.h"
#include "model/EventDictionaryForm.h"
#include "model/EventDisplayLocation.h"
#include "model/EventFactoryLook.h"
#include "model/EventLookRelationships.h"
#include "model/ModelConstants.h"
#include "model/ModelLog.h"
#include "model/OVManagedObjectContext.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "model/SeriesChangeQuestion.h"
#include "model/SeriesEditor.h"
#include "model/UndoActionNames.h"
#include "platform/store/ManagedObjectContext.h"

#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const RelationshipKey RecurrenceKey(QStringLiteral("recurrence"));
const RelationshipKey DisplayStyleKey(QStringLiteral("displayStyle"));

// Pasted, the form makes a stored event.
QVariantMap namedAsCalendarEvent(QVariantMap dictionary)
{
    // QMap::insert replaces an entity name already in the dictionary, so the form of any event
    // comes out as that of a stored master.
    dictionary.insert(EntityNameKey, QStringLiteral("CalendarEvent"));
    return dictionary;
}
const QString RecurringEventEntity = QStringLiteral("RecurringEvent");
const RelationshipKey RecurringEventsKey(QStringLiteral("recurringEvents"));
const RelationshipKey DetachedEventsKey(QStringLiteral("detachedEvents"));
const RelationshipKey EventDisplaysKey(QStringLiteral("eventDisplays"));
const RelationshipKey LocationsKey(QStringLiteral("recurringEventDisplayLocations"));

// The reserved size is an upper bound: null entries and objects of another type fail the cast and
// are left out without a message.
template<class T>
QList<T *> objectsOfType(const ObjectSet &set)
{
    QList<T *> objects;
    objects.reserve(set.size());
    for (ManagedObject *object : set)
        if (auto *typed = dynamic_cast<T *>(object))
            objects.append(typed);
    return objects;
}

// Whether the occurrences hold a copy of what `key` changes: their dates,
// all-day flag and title are their own; their look is read from the master.
bool isCopiedIntoOccurrences(const QString &key)
{
    // Built on the first call and kept, so later key changes cost one hash look-up. The rule's key
    // is in the set too, because another rule means other occurrences.
    static const QSet<QString> copiedKeys = [] {
        const Event::Attributes &keys = Event::keys();
        return QSet<QString>{keys.startDateAndTimeString.name(), keys.endDateAndTimeString.name(),
                             keys.allDay.name(), keys.titleAttributedString.stored().name(),
                             RecurrenceKey.name()};
    }();
    return copiedKeys.contains(key);
}

// The sort is stable, so events that compare equal keep the order they came in. Callers append the
// master last, which puts it behind occurrences or detached events with the same start.
void sortByStartDate(QList<Event *> &events)
{
    if (events.size() > 1)
        std::stable_sort(events.begin(), events.end(),
                         [](const Event *a, const Event *b) { return a->compareByStartDate(*b) < 0; });
}

} // namespace

CalendarEvent::CalendarEvent() = default;

CalendarEvent::~CalendarEvent() = default;

// Relationships -------------------------------------------------------------------

Recurrence *CalendarEvent::recurrence() const
{
    return dynamic_cast<Recurrence *>(objectForKey(RecurrenceKey));
}

void CalendarEvent::setRecurrence(Recurrence *recurrence)
{
    setObjectForKey(recurrence, RecurrenceKey);
}

DisplayStyle *CalendarEvent::displayStyle() const
{
    return dynamic_cast<DisplayStyle *>(objectForKey(DisplayStyleKey));
}

void CalendarEvent::setDisplayStyle(DisplayStyle *style)
{
    setObjectForKey(style, DisplayStyleKey);
}

QList<RecurringEvent *> CalendarEvent::ovRecurringEvents() const
{
    return objectsOfType<RecurringEvent>(objectsForKey(RecurringEventsKey));
}

QList<Event *> CalendarEvent::internal_detachedEvents() const
{
    return objectsOfType<Event>(objectsForKey(DetachedEventsKey));
}

QList<EventDisplayLocation *> CalendarEvent::internal_recurrentEventDisplayLocations() const
{
    return objectsOfType<EventDisplayLocation>(objectsForKey(LocationsKey));
}

void CalendarEvent::addRecurringEventsObject(RecurringEvent *occurrence)
{
    addObjectForKey(occurrence, RecurringEventsKey);
}

void CalendarEvent::removeRecurringEventsObject(RecurringEvent *occurrence)
{
    if (!occurrence)
        return;
    // Read before the removal: an occurrence works its values out from its master, and the removal
    // below takes it out of the series.
    const CalendarDate day = occurrence->startDate();
    removeObjectForKey(occurrence, RecurringEventsKey);
    // Without the exception day the rule would still give this day, and the next generation would
    // make the removed occurrence again.
    if (Recurrence *rule = recurrence())
        rule->addExceptionDate(day);
}

void CalendarEvent::addDetachedEventsObject(Event *detached)
{
    addObjectForKey(detached, DetachedEventsKey);
    // The catalogue is a copy sorted by day, not a view of the relationship, so each change of the
    // detached events made through these methods needs a rebuild.
    catalogEvents();
}

void CalendarEvent::removeDetachedEventsObject(Event *detached)
{
    removeObjectForKey(detached, DetachedEventsKey);
    catalogEvents();
}

void CalendarEvent::addEventDisplaysObject(ManagedObject *display)
{
    addObjectForKey(display, EventDisplaysKey);
}

void CalendarEvent::removeEventDisplaysObject(ManagedObject *display)
{
    removeObjectForKey(display, EventDisplaysKey);
}

void CalendarEvent::addRecurringEventDisplayLocationsObject(EventDisplayLocation *location)
{
    addObjectForKey(location, LocationsKey);
    // Also checks the new location: one on a day without an occurrence is deleted again here.
    catalogRecurringEventDisplayLocations();
}

void CalendarEvent::removeRecurringEventDisplayLocationsObject(EventDisplayLocation *location)
{
    removeObjectForKey(location, LocationsKey);
    catalogRecurringEventDisplayLocations();
}

// Generation ------------------------------------------------------------------------

void CalendarEvent::generateRecurringEventsAndCatalog()
{
    generateRecurringEvents();
    catalogEvents();
}

void CalendarEvent::generateRecurringEventsAndCatalog(const RecurrenceExpansion::Expanded &expanded)
{
    // The expansion is a shortcut, not an order: generation uses it when it was made for this
    // rule, start and calendar range, and otherwise works the days out itself.
    generateRecurringEvents(SeriesGeneration::Afresh, &expanded);
    catalogEvents();
}

void CalendarEvent::generateRecurringEvents()
{
    generateRecurringEvents(SeriesGeneration::Afresh);
}

void CalendarEvent::generateRecurringEvents(SeriesGeneration generation, const RecurrenceExpansion::Expanded *expanded)
{
    // While this is set, the change notices for the occurrences neither drop the calendar's days
    // nor ask for the series to be made again; both would otherwise happen in the middle of
    // generation. The rollback restores the earlier value on every way out.
    const QScopedValueRollback generating(m_generatingRecurringEvents, true);
    // The grids learn of the whole series at once, through the calendar's
    // change notice after the catalogue is rebuilt; one redraw request per
    // occurrence made or deleted would only flood the queue.
    const auto noRedraws = suppressingAllEventsNeedsDisplay();
    Recurrence *rule = recurrence();
    const Calendar *calendar = this->calendar();
    // Stays unset without a rule that recurs or without a calendar. It then counts as an empty
    // list of days, so both kinds of generation end with no occurrences at all.
    std::optional<QList<CalendarDate>> days;
    if (rule && rule->recurs() && calendar) {
        // An expansion worked out beforehand may be stale by now. It is taken when it still
        // matches the rule, the event's start and both ends of the calendar's range.
        if (expanded && expanded->isOf(rule->rule(), startDate(), calendar->startDate(), calendar->endDate()))
            days = rule->takeRecurrenceDates(expanded->result);
        else
            days = rule->recurrenceDates(startDate(), calendar->startDate(), calendar->endDate());
    }
    const QList<CalendarDate> wanted = days.value_or(QList<CalendarDate>());
    if (generation == SeriesGeneration::Afresh) {
        removeAllRecurringEvents();
        addRecurringEventsOnDays(wanted);
    } else {
        // The inner call runs first: it deletes the occurrences that no longer fit and answers the
        // days that still lack one, which are then the only ones made.
        addRecurringEventsOnDays(removeRecurringEventsOffDays(wanted));
    }
    // The pending changes are left to the caller's step (or the end of the
    // turn): processing them per series would copy the calendar's whole event
    // set into every series' undo record when a range change regenerates
    // hundreds of series.
    invalidateCalendarDays();
}

void CalendarEvent::addRecurringEventsOnDays(const QList<CalendarDate> &days)
{
    ManagedObjectContext *context = managedObjectContext();
    auto *ovContext = dynamic_cast<OVManagedObjectContext *>(context);
    // A missing context gives a null cast and so a null calendar, which the next test catches
    // before the context is used.
    Calendar *calendar = ovContext ? ovContext->rootCalendar() : nullptr;
    if (days.isEmpty() || !calendar)
        return;
    // Made together, their values worked out from this master rather than
    // held, and joined to the series and the calendar as one change each:
    // an occurrence holds nothing it would share with its siblings.
    const QList<ManagedObject *> made = context->insertNewObjects(RecurringEventEntity, days.size());
    // The loop below pairs each object with the day at the same index, which works only when there
    // are as many objects as days.
    if (made.size() != days.size())
        return;
    // Worked out once for the whole series; the occurrences differ by their day number alone.
    const OccurrenceShape shape = occurrenceShape();
    for (qsizetype index = 0; index < made.size(); ++index) {
        auto *occurrence = static_cast<RecurringEvent *>(made.at(index));
        occurrence->takeDayOfSeries(days.at(index).dayNumber(), shape);
        occurrence->shareLentTitle(*this);
    }
    addNewObjectsForKey(made, RecurringEventsKey);
    calendar->addNewEvents(made);
    // A second pass, because the setup runs on occurrences that already belong to the series and
    // the calendar. Asking before changes is turned on after each one's setup.
    for (ManagedObject *occurrence : made) {
        static_cast<RecurringEvent *>(occurrence)->minimalSetupAfterInsert();
        // Live from now on, like every event of the user's.
        static_cast<RecurringEvent *>(occurrence)->setUserVerifyBeforeChanges(true);
    }
}

OccurrenceShape CalendarEvent::occurrenceShape() const
{
    // The start is counted in seconds from midnight, so 09:30 gives 9 × 3600 + 30 × 60 = 34200.
    // The duration is rounded to the nearest whole number, halves away from zero.
    return {startTime().secondOfDay(), std::llround(duration()), allDay()};
}

void CalendarEvent::removeAllRecurringEvents()
{
    // Works on a list of its own, since deleting occurrences changes the relationship it was taken
    // from.
    removeRecurringEvents(objectsForKey(RecurringEventsKey).toList());
}

QList<CalendarDate> CalendarEvent::removeRecurringEventsOffDays(const QList<CalendarDate> &days)
{
    // Starts as all wanted days and loses each day for which an occurrence is found. With days 3,
    // 10 and 17 wanted and occurrences on 3, 10, 10 and 24, the second 10 and the 24 are deleted,
    // and 17 is left over and answered.
    QSet<int> missing;
    missing.reserve(days.size());
    for (const CalendarDate &day : days)
        missing.insert(day.dayNumber());
    // An occurrence on a day of the series is what generation would make
    // again; a second one on the same day is not.
    QList<ManagedObject *> off;
    // QSet::remove answers whether the day was still in the set, so one call both tests the day
    // and marks it as taken. Which of two occurrences on the same day stays depends on the order
    // of the relationship.
    for (ManagedObject *occurrence : objectsForKey(RecurringEventsKey))
        if (!missing.remove(static_cast<const RecurringEvent *>(occurrence)->startDate().dayNumber()))
            off.append(occurrence);
    removeRecurringEvents(off);
    QList<CalendarDate> added;
    added.reserve(missing.size());
    // Goes through the given list again rather than the set, whose order is arbitrary, so the
    // answer keeps the order of the days.
    for (const CalendarDate &day : days)
        if (missing.contains(day.dayNumber()))
            added.append(day);
    return added;
}

void CalendarEvent::removeRecurringEvents(const QList<ManagedObject *> &occurrences)
{
    // The catalogue must never hold a deleted occurrence.
    m_occurencesKeyedOnDate.clear();
    // The catalogue is already empty at this point, detached events included, even when there is
    // nothing to delete. The caller has to run catalogEvents() afterwards.
    if (occurrences.isEmpty())
        return;
    // The selection lets go of the occurrences while they still exist; deletion starts only after
    // all of them are unselected.
    if (Calendar *calendar = this->calendar())
        for (ManagedObject *occurrence : occurrences)
            calendar->unselectEvent(occurrence);
    ManagedObjectContext *context = managedObjectContext();
    for (ManagedObject *occurrence : occurrences)
        context->deleteObject(occurrence);
}

// Catalogues ------------------------------------------------------------------------

void CalendarEvent::catalogEvents()
{
    // While a deferral is open, calls are only noted, however many there are; the end of the
    // outermost deferral makes up for them with one rebuild.
    if (m_catalogDeferrals > 0) {
        m_catalogPending = true;
        return;
    }
    ++m_catalogueBuilds;
    m_occurencesKeyedOnDate.clear();
    // Detached events go in before the occurrences, and both before the locations, which are
    // checked against the finished catalogue.
    catalogEventsInSet(internal_detachedEvents());
    const ObjectSet &recurringEvents = objectsForKey(RecurringEventsKey);
    QList<Event *> occurrences;
    occurrences.reserve(recurringEvents.size());
    // The model allows only occurrences in the relationship.
    for (ManagedObject *occurrence : recurringEvents)
        occurrences.append(static_cast<RecurringEvent *>(occurrence));
    catalogEventsInSet(occurrences);
    catalogRecurringEventDisplayLocations();
    // Comes last, so that the calendar adjusts its dates when the series can already be asked for
    // by day.
    if (Calendar *calendar = this->calendar())
        calendar->adjustEventDates();
}

// Deferrals nest by counting. With two open and five calls to catalogEvents(), the inner one's end
// brings the count from 2 to 1 and does nothing; the outer one's end brings it to 0 and rebuilds
// once. The event is held by reference and has to outlive the deferral.
CalendarEvent::CatalogDeferral::CatalogDeferral(CalendarEvent &event)
    : m_event(event)
{
    ++m_event.m_catalogDeferrals;
}

CalendarEvent::CatalogDeferral::~CatalogDeferral()
{
    if (--m_event.m_catalogDeferrals > 0 || !m_event.m_catalogPending)
        return;
    // Reset before the rebuild, so that the next deferral starts with nothing noted.
    m_event.m_catalogPending = false;
    m_event.catalogEvents();
}

void CalendarEvent::catalogEventsInSet(const QList<Event *> &events)
{
    m_occurencesKeyedOnDate.add(events);
}

// Answers a copy, to which the master is added on its start day unless that day is an exception.
// The stored catalogue stays without the master, so a change of its start or its exception days
// needs no rebuild on its account.
CalendarEvent::OccurrenceCatalog CalendarEvent::occurencesKeyedOnDate() const
{
    OccurrenceCatalog catalog = m_occurencesKeyedOnDate.byDay();
    if (shouldDisplay()) {
        QList<Event *> &own = catalog[startDate()];
        own.append(const_cast<CalendarEvent *>(this));
        sortByStartDate(own);
    }
    return catalog;
}

// The same answer for a single day, without copying the whole catalogue. Any time of day in the
// date is dropped first, since the catalogue is asked by whole days.
QList<Event *> CalendarEvent::occurencesStartingOnDate(const CalendarDate &date) const
{
    const CalendarDate day = date.beginningOfDay();
    QList<Event *> events = m_occurencesKeyedOnDate.onDay(day);
    if (shouldDisplay() && day == startDate()) {
        events.append(const_cast<CalendarEvent *>(this));
        sortByStartDate(events);
    }
    return events;
}

void CalendarEvent::catalogRecurringEventDisplayLocations()
{
    // Deleting a location below can lead back here through the change of the relationship. The
    // flag ends such a call at once and also tells didChangeValueForKey that the deletion is the
    // catalogue's own.
    if (m_inCatalogRecurringEventDisplayLocations)
        return;
    const QScopedValueRollback cataloguing(m_inCatalogRecurringEventDisplayLocations, true);
    const QList<EventDisplayLocation *> locations = internal_recurrentEventDisplayLocations();
    m_recurrentEventDisplayLocations.clear();
    // Reserving even nothing allocates a table: most events have no series.
    if (const qsizetype occurrences = objectsForKey(RecurringEventsKey).size(); occurrences > 0)
        m_recurrentEventDisplayLocations.reserve(occurrences);
    // Goes through a list made beforehand, because a deletion changes the relationship. A location
    // stays only when its day has an occurrence; a detached event on that day is not enough, so
    // the location of a day whose occurrence was split off is deleted.
    for (EventDisplayLocation *location : locations) {
        const CalendarDate day = location->date();
        const QList<Event *> events = m_occurencesKeyedOnDate.onDay(day);
        const bool hasOccurrence = std::any_of(events.begin(), events.end(),
                                               [](const Event *event) { return event->type() == RecurringEventType; });
        if (hasOccurrence)
            m_recurrentEventDisplayLocations.insert(day, location);
        else
            managedObjectContext()->deleteObject(location);
    }
}

EventDisplayLocation *CalendarEvent::recurringEventDisplayLocationForDate(const CalendarDate &date,
                                                                         LocationLookup lookup)
{
    const CalendarDate day = date.beginningOfDay();
    // A location is handed out when nothing claims it, or when its claimant is no longer an
    // occurrence of this series. One still claimed by a living occurrence is passed over, so two
    // occurrences on one day do not share it.
    if (EventDisplayLocation *location = m_recurrentEventDisplayLocations.value(day)) {
        const RecurringEvent *claimant = location->recurringEvent();
        if (!claimant || !objectsForKey(RecurringEventsKey).contains(claimant))
            return location;
    }
    // A mere search ends here and leaves the store as it was; only the other kind of look-up goes
    // on to make a location.
    if (lookup == LocationLookup::Find || !managedObjectContext())
        return nullptr;
    auto *location = managedObjectContext()->insertNewObject<EventDisplayLocation>(QStringLiteral("EventDisplayLocation"));
    if (!location)
        return nullptr;
    // The day is set before the location joins the series, so whoever learns of the new member can
    // already read its day.
    location->setDate(day);
    location->setParentEvent(this);
    // A second question about the same day finds it without a new catalogue.
    m_recurrentEventDisplayLocations.insert(day, location);
    return location;
}

// Series state ----------------------------------------------------------------------

bool CalendarEvent::hasSubevents() const
{
    const Recurrence *rule = recurrence();
    // A rule that recurs counts even when none of its days falls into the calendar's range and no
    // occurrence exists. Detached events count without such a rule.
    return (rule && rule->recurs()) || !objectsForKey(DetachedEventsKey).isEmpty();
}

bool CalendarEvent::shouldUserVerifyBeforeChange() const
{
    // The flag first: the series is another object's to read, and events
    // being made or read ask at each value they take.
    return Event::shouldUserVerifyBeforeChange() && hasSubevents();
}

// The master is hidden when its own start day is an exception of its rule, while the rest of the
// series still shows. The answer is kept until a value of this event or its rule changes; both
// paths reset it.
bool CalendarEvent::shouldDisplay() const
{
    if (!m_shouldDisplay) {
        const Recurrence *rule = recurrence();
        m_shouldDisplay = !(rule && rule->recurs() && rule->isExceptionDate(startDate()));
    }
    return *m_shouldDisplay;
}

void CalendarEvent::calendarDurationChanged(Calendar *)
{
    Recurrence *rule = recurrence();
    const Calendar *calendar = this->calendar();
    if (!rule || !calendar)
        return;
    // The series is left alone unless the rule has days past those generated or before them. Most
    // range changes of an ended series therefore cost two questions and no generation.
    if (!rule->hasDatesBeyondDatesGenerated()
        && !rule->hasDatesBeforeDatesGenerated(startDate(), calendar->startDate()))
        return;
    // Neither the rule nor this event changed: the occurrences on days the
    // series keeps are what generation would make again.
    generateRecurringEvents(SeriesGeneration::KeepingUnchangedDays);
    // Needed even when every occurrence was kept, because generation empties the catalogue in both
    // of its forms.
    catalogEvents();
}

QVariant CalendarEvent::recurrenceValues() const
{
    const Recurrence *rule = recurrence();
    return rule ? QVariant(rule->valueDict()) : QVariant();
}

void CalendarEvent::setRecurrenceValues(const QVariant &values)
{
    Recurrence *rule = recurrence();
    ManagedObjectContext *context = managedObjectContext();
    // Anything but a map is ignored, an invalid variant included, so this cannot be used to take
    // the rule away.
    if (!rule || !context || values.typeId() != QMetaType::QVariantMap)
        return;
    UndoManager *undoManager = context->undoManager();
    {
        const UndoManager::Grouping oneStep(undoManager);
        rule->setValueDict(values.toMap());
        generateRecurringEventsAndCatalog();
        // Inside the group, so that one undo takes the rule and its occurrences back.
        context->processPendingChanges();
    }
    if (undoManager)
        undoManager->setActionName(localizedUndoActionName(EditRecurrenceActionName));
}

// Overrides -------------------------------------------------------------------------

CalendarDate CalendarEvent::lastDayOfSeries() const
{
    // The catalogue holds every day the rule gives: BY-parts and exception
    // days make any estimate from the count fall short or run over.
    CalendarDate last = endDate();
    // Starts from the master's own end and takes the latest end in the catalogue, detached events
    // included. With the master ending on 3 March, occurrences on 10 and 17 March and a detached
    // event moved to 25 March, the answer is 25 March. A catalogue that is out of date gives a
    // wrong last day.
    for (const EventsByStartDay::Entry &entry : m_occurencesKeyedOnDate.entries())
        if (last.isNull() || entry.event->endDate() > last)
            last = entry.event->endDate();
    return last;
}

void CalendarEvent::setAllDay(bool allDay)
{
    // The occurrences read the flag from here.
    Event::setAllDay(allDay);
    const Recurrence *rule = recurrence();
    if (!rule || !rule->recurs())
        return;
    const CalendarDate start = startDate();
    const CalendarDate last = lastDayOfSeries();
    // No date has moved, so each end is passed as both old and new. The notice is still needed for
    // the whole span, because every day of the series now lists its event among the all-day ones
    // instead of the timed ones, or the other way round.
    postEventDateChanged(start, start, last, last);
}

void CalendarEvent::needsDisplay()
{
    // Redraw requests are dropped from awakeFromInsert() until the setup ends, while the event is
    // still missing its rule and style.
    if (!m_calendarEventInInsert)
        Event::needsDisplay();
}

void CalendarEvent::insertMissingRecurrence()
{
    if (recurrence() || !managedObjectContext())
        return;
    // Every master gets a rule object, whether it repeats or not. That is why other methods ask
    // recurs() and do not take the presence of a rule as a sign of a series.
    setRecurrence(managedObjectContext()->insertNewObject<Recurrence>(QStringLiteral("Recurrence")));
}

void CalendarEvent::insertMissingDisplayStyle()
{
    if (displayStyle() || !managedObjectContext())
        return;
    setDisplayStyle(managedObjectContext()->insertNewObject<DisplayStyle>(DisplayStyleEntity));
}

void CalendarEvent::awakeFromInsert()
{
    // Set before the base class runs, so that redraw requests made there are dropped too. It stays
    // set after this method and is cleared at the end of minimalSetupAfterInsert().
    m_calendarEventInInsert = true;
    Event::awakeFromInsert();
}

void CalendarEvent::minimalSetupAfterInsert()
{
    Event::minimalSetupAfterInsert();
    insertMissingRecurrence();
    insertMissingDisplayStyle();
    m_calendarEventInInsert = false;
}

void CalendarEvent::setupAfterInsertSpanning(const EventSpan &span)
{
    Event::setupAfterInsertSpanning(span);
    // A rollback rather than a plain reset: the flag goes back to whatever it was after the base
    // class's setup.
    const QScopedValueRollback inInsert(m_calendarEventInInsert, true);
    const auto noOwnNames = suppressingCustomUndoActionNames();
    insertMissingRecurrence();
    insertMissingDisplayStyle();
    catalogEvents();
    if (auto *picture = dynamic_cast<CalendarImage *>(image())) {
        // The picture keeps its own undo registration, so it has to be silenced apart from the
        // event.
        const auto noOwnUndo = picture->suppressingCustomUndoReg();
        picture->setImageMode(CalendarImage::FreeMode);
    }
    // Turned on last, so that the values set during the setup are taken without a question.
    setUserVerifyBeforeChanges(true);
}

void CalendarEvent::remakeDerivedObjects()
{
    generateRecurringEventsAndCatalog();
}

void CalendarEvent::awakeFromFetch()
{
    Event::awakeFromFetch();
    // The occurrences come from the store with the event and are not generated again; only the
    // catalogue, which lives in memory, has to be built.
    catalogEvents();
}

bool CalendarEvent::fixDateBoundaries504()
{
    const bool fixed = Event::fixDateBoundaries504();
    // The change notices stay quiet about the series while the base class moves the dates, so the
    // series is made again here, once, and only if something was moved.
    if (fixed)
        generateRecurringEventsAndCatalog();
    return fixed;
}

template<class Tell>
void CalendarEvent::tellOccurrencesOfLook(const QString &key, Tell tell)
{
    // Most events do not repeat and have nothing catalogued: asking the
    // catalogue first keeps the key look-up off the changes that make events.
    // It is empty with occurrences only while a series is being made or
    // brought back by undo, before anything can observe them.
    if (m_occurencesKeyedOnDate.isEmpty() || !RecurringEvent::isSeriesLookKey(key))
        return;
    // The model allows only occurrences in the relationship.
    for (ManagedObject *occurrence : objectsForKey(RecurringEventsKey))
        tell(*static_cast<RecurringEvent *>(occurrence));
}

void CalendarEvent::willChangeValueForKey(const QString &key)
{
    Event::willChangeValueForKey(key);
    tellOccurrencesOfLook(key, [&key](RecurringEvent &occurrence) { occurrence.seriesLookWillChange(key); });
}

void CalendarEvent::didChangeValueForKey(const QString &key)
{
    // Reset for every key, since both the start date and the rule decide the answer, and before
    // the base class runs, so that whoever it notifies reads a fresh value.
    m_shouldDisplay.reset();
    Event::didChangeValueForKey(key);
    tellOccurrencesOfLook(key, [&key](RecurringEvent &occurrence) { occurrence.seriesLookDidChange(key); });
    // Asked in this order: most changes are made outside undo and redo.
    if (isUndoingOrRedoing() && isCopiedIntoOccurrences(key))
        seriesChanged();
}

void CalendarEvent::willChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects)
{
    Event::willChangeValueForKey(key, kind, objects);
    // Generation drops the calendar's days once, at its end.
    if (!m_generatingRecurringEvents && (key == RecurringEventsKey.name() || key == DetachedEventsKey.name()))
        invalidateCalendarDays();
}

void CalendarEvent::didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects)
{
    Event::didChangeValueForKey(key, kind, objects);
    // A location undo or redo brings or takes away is found (or no longer
    // found) by its day once the series is made again, which catalogues the
    // locations against the occurrences the step leaves; the catalogue's own
    // deletions need nothing more.
    if (key == LocationsKey.name()) {
        // Outside undo and redo seriesChanged() does nothing, so ordinary additions and removals
        // of locations pass through here without effect.
        if (!m_inCatalogRecurringEventDisplayLocations)
            seriesChanged();
        return;
    }
    // During generation and the date fix the changes are part of a larger step that sees to the
    // series and the calendar's days at its own end.
    if (m_generatingRecurringEvents || inFixDateBoundaries504() || (key != RecurringEventsKey.name() && key != DetachedEventsKey.name()))
        return;
    // The days were already dropped before the change, but a list asked for in between would have
    // been filled from the old series.
    invalidateCalendarDays();
    seriesChanged();
}

void CalendarEvent::invalidateCalendarDays()
{
    if (Calendar *calendar = this->calendar())
        calendar->invalidateEventsForDates();
}

void CalendarEvent::recurrenceChanged()
{
    // The rule is an object of its own, so a change inside it does not pass through this event's
    // didChangeValueForKey() and the kept answer has to be reset here.
    m_shouldDisplay.reset();
    seriesChanged();
}

void CalendarEvent::seriesChanged()
{
    ManagedObjectContext *context = managedObjectContext();
    // Ordinary edits make the series again themselves, as setRecurrenceValues() does. Undo and
    // redo restore values one at a time, so the work is handed to the context instead of being
    // done at each notice. A deleted event has no series to restore.
    if (context && isUndoingOrRedoing() && !isDeleted())
        context->remakeDerivedObjectsOf(this);
}

// Dictionary forms and looks ------------------------------------------------------------

QVariantMap CalendarEvent::dictionaryRepresentation() const
{
    return namedAsCalendarEvent(Event::dictionaryRepresentation());
}

QVariantMap CalendarEvent::dictionaryRepresentationOfValuesAndLook() const
{
    // Leaves out the rule and the detached events, which dictionaryRepOfRelationships() adds; the
    // result describes one event and not a series.
    return namedAsCalendarEvent(EventDictionaryForm::write(*this, lookRelationships()));
}

QVariantMap CalendarEvent::lookRelationships() const
{
    return relationshipsWithLook(Event::dictionaryRepOfRelationships(), *this);
}

QVariantMap CalendarEvent::dictionaryRepOfRelationships() const
{
    QVariantMap relationships = lookRelationships();
    // A rule that does not recur is left out, and reading the form back makes an empty one.
    // Occurrences are not written either, since generation makes them again from the rule.
    if (const Recurrence *rule = recurrence(); rule && rule->recurs())
        relationships.insert(RecurrenceKey.name(), rule->dictionaryRepresentation());
    QVariantList detached;
    for (const Event *event : internal_detachedEvents())
        detached.append(event->dictionaryRepresentation());
    if (!detached.isEmpty())
        relationships.insert(DetachedEventsKey.name(), detached);
    return relationships;
}

bool CalendarEvent::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    const auto noOwnNames = suppressingCustomUndoActionNames();
    // Off while reading, since the values arrive one by one and each could otherwise raise the
    // question about the series.
    setUserVerifyBeforeChanges(false);
    const bool read = Event::setFromDictionaryRepresentation(dictionary);
    // Has to wait until the whole form is read: the days depend on the start date as well as the
    // rule, and the occurrences take their length and title from the master.
    if (read)
        generateRecurringEventsAndCatalog();
    // Live afterwards, whatever it was before: a read event is the user's.
    setUserVerifyBeforeChanges(true);
    return read;
}

void CalendarEvent::setRelationshipsFromDictionaryRep(const QVariantMap &relationships)
{
    readLookRelationships(*this, relationships);
    // Makes sure there is a rule object to read into; without a context there may still be none,
    // hence the second test below.
    insertMissingRecurrence();
    const QVariant rule = relationships.value(RecurrenceKey.name());
    if (rule.typeId() == QMetaType::QVariantMap && recurrence())
        recurrence()->setFromDictionaryRepresentation(rule.toMap());
    readDetachedEvents(relationships.value(DetachedEventsKey.name()));
}

void CalendarEvent::readDetachedEvents(const QVariant &dictionaries)
{
    ManagedObjectContext *context = managedObjectContext();
    // A form without detached events is ordinary and passes silently, while one of the wrong type
    // is logged.
    if (!context || !dictionaries.isValid())
        return;
    if (dictionaries.typeId() != QMetaType::QVariantList) {
        qCWarning(modelLog, "CalendarEvent::setFromDictionaryRepresentation: the detached events are no list; ignored");
        return;
    }
    QList<DetachedEvent *> read;
    for (const QVariant &entry : dictionaries.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap) {
            qCWarning(modelLog, "CalendarEvent::setFromDictionaryRepresentation: "
                                "a detached event that is no dictionary; skipped");
            continue;
        }
        auto *detached = context->insertNewObject<DetachedEvent>(QStringLiteral("DetachedEvent"));
        // Ends the reading but not the method: the events read so far are still joined to the
        // series.
        if (!detached)
            break;
        // The setup and default look come before the form is read, so that the values read replace
        // the defaults and not the reverse.
        detached->setupAfterInsert();
        detached->setupAppearanceAfterInsert();
        detached->setFromDictionaryRepresentation(entry.toMap());
        read.append(detached);
    }
    // Joined to the series together and catalogued once: joining each as it
    // is read would copy the growing list at every step, and a pasted series
    // may bring many.
    for (DetachedEvent *detached : std::as_const(read))
        addObjectForKey(detached, DetachedEventsKey);
    if (!read.isEmpty())
        catalogEvents();
}

QVariantMap CalendarEvent::defaultAppearanceDictionary() const
{
    return appearanceWithDisplayStyle(Event::defaultAppearanceDictionary(), displayStyle());
}

void CalendarEvent::setFactoryAppearance()
{
    Event::setFactoryAppearance();
    // Recorded by the store's change tracking, not as steps of the event's own.
    const auto noOwnUndo = suppressingCustomUndoReg();
    // Read after the base class has run, and it picks the kind's method; both kinds currently take
    // the same style.
    if (allDay())
        setFactoryAllDayEventAppearance();
    else
        setFactoryTimedEventAppearance();
}

void CalendarEvent::setFactoryAllDayEventAppearance()
{
    applyFactoryStyle();
}

void CalendarEvent::setFactoryTimedEventAppearance()
{
    applyFactoryStyle();
}

void CalendarEvent::applyFactoryStyle()
{
    if (DisplayStyle *style = displayStyle()) {
        // The caller's suppression covers the event alone; the style is a separate object and
        // needs its own. Without a style only the shadow is set.
        const auto noOwnUndo = style->suppressingCustomUndoReg();
        EventFactoryLook::fromSettings().applyTo(*style);
    }
    setShadowEnabled(true);
}

// Series edits ------------------------------------------------------------------------

void CalendarEvent::setStartTime(const CalendarDate &time)
{
    // This setter and the ones below hand the change to changeMaster() instead of calling the base
    // class, so that a repeating master can ask how far the change reaches. The field names the
    // value, which travels as a variant, and all of them pass the same guards member.
    SeriesChangeQuestion::changeMaster(*this, SeriesField::StartTime, QVariant::fromValue(time), m_seriesSetterGuards);
}

void CalendarEvent::setStartDate(const CalendarDate &date)
{
    SeriesChangeQuestion::changeMaster(*this, SeriesField::StartDate, QVariant::fromValue(date), m_seriesSetterGuards);
}

void CalendarEvent::setStartDateAndTime(const CalendarDate &date)
{
    SeriesChangeQuestion::changeMaster(*this, SeriesField::StartDateAndTime, QVariant::fromValue(date),
                                       m_seriesSetterGuards);
}

void CalendarEvent::setEndTime(const CalendarDate &time)
{
    SeriesChangeQuestion::changeMaster(*this, SeriesField::EndTime, QVariant::fromValue(time), m_seriesSetterGuards);
}

void CalendarEvent::setEndDate(const CalendarDate &date)
{
    SeriesChangeQuestion::changeMaster(*this, SeriesField::EndDate, QVariant::fromValue(date), m_seriesSetterGuards);
}

void CalendarEvent::setEndDateAndTime(const CalendarDate &date)
{
    SeriesChangeQuestion::changeMaster(*this, SeriesField::EndDateAndTime, QVariant::fromValue(date),
                                       m_seriesSetterGuards);
}

void CalendarEvent::setTitle(const QString &title)
{
    SeriesChangeQuestion::changeMaster(*this, SeriesField::Title, title, m_seriesSetterGuards);
}

void CalendarEvent::setTitleAttributedString(const AttributedString &title)
{
    SeriesChangeQuestion::changeMaster(*this, SeriesField::TitleAttributedString, QVariant::fromValue(title),
                                       m_seriesSetterGuards);
}

void CalendarEvent::changeFontTo(const QFont &font)
{
    // The base class's method reports no outcome, so the title is kept from before the change and
    // compared afterwards to learn whether the master took it.
    const AttributedString before = titleAttributedString();
    Event::changeFontTo(font);
    // Only a look the master took: "only this event" or a cancel leaves the
    // series as it was.
    if (titleAttributedString() != before)
        SeriesEditor::carryTitleStyleToOccurrences(*this);
}

void CalendarEvent::changeColor(const QColor &color)
{
    // As for the font: occurrences are given the new style only when the master's own title has
    // changed.
    const AttributedString before = titleAttributedString();
    Event::changeColor(color);
    if (titleAttributedString() != before)
        SeriesEditor::carryTitleStyleToOccurrences(*this);
}

void CalendarEvent::changeTextAlignmentTo(TextAlignment alignment)
{
    const AttributedString before = titleAttributedString();
    Event::changeTextAlignmentTo(alignment);
    if (titleAttributedString() != before)
        SeriesEditor::carryTitleStyleToOccurrences(*this);
}

DetachedEvent *CalendarEvent::makeNewDetachedEventFromEvent(Event *event, const QVariant &value, const QString &key,
                                                           DetachedEventSelection selection)
{
    return event ? SeriesEditor::makeNewDetachedEventFromEvent(*this, *event, value, key, selection) : nullptr;
}

void CalendarEvent::makeExceptonDateFromEvent(Event *event)
{
    if (event)
        SeriesEditor::makeExceptonDateFromEvent(*this, *event);
}

DetachedEvent *CalendarEvent::makeNewDetachedEventWithDict(const QVariantMap &exception)
{
    return SeriesEditor::makeNewDetachedEventWithDict(*this, exception);
}

void CalendarEvent::makeNewCalendarEventFromRecurringEvent(RecurringEvent *occurrence, const QVariant &values,
                                                           const CalendarDate &terminateDate)
{
    if (!occurrence)
        return;
    // Keeps "no rule given" apart from an empty one: a variant that is no map becomes nullopt,
    // while an empty map is passed on as a rule without entries.
    const std::optional<QVariantMap> rule =
        values.typeId() == QMetaType::QVariantMap ? std::optional<QVariantMap>(values.toMap()) : std::nullopt;
    SeriesEditor::makeNewCalendarEventFromRecurringEvent(*this, *occurrence, rule, terminateDate);
}

void CalendarEvent::syncRecurringEventsToStartTime()
{
    SeriesEditor::syncRecurringEventsToStartTime(*this);
}

void CalendarEvent::syncRecurringEventsToEndDate()
{
    SeriesEditor::syncRecurringEventsToEndDate(*this);
}

void CalendarEvent::syncRecurringEventsToTitle()
{
    SeriesEditor::syncRecurringEventsToTitle(*this);
}
