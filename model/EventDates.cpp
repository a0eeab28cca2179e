/*
 * Keeps an event's start and end as stored strings with a parsed copy of each in memory, and
 * carries every setter's follow-on work. The day and time setters join one new half to the current
 * other half and call the whole setter through the event. The whole setters validate, write the
 * string, read the cache again from it and pass the day on to the all-day fields; a new start then
 * moves the end by the duration measured beforehand. Flags raised by the day and time setters tell
 * the whole setters which undo steps and change notices are already under way. Changes made past
 * the setters, and old documents' dates, bring the cache up to date by paths of their own.
 */
#include "model/EventDates.h"

#include "model/Event.h"
#include "model/LegacyDates.h"
#include "model/ModelConstants.h"
#include "model/UndoableChange.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/values/SharedDateTexts.h"

#include <QScopedValueRollback>

#include <optional>

namespace {

constexpr int OneMinute = 60;

const Attribute<Event, QString> &stringKey(EventDates::Boundary boundary)
{
    const Event::Attributes &attributes = Event::keys();
    return boundary == EventDates::Boundary::Start ? attributes.startDateAndTimeString
                                                   : attributes.endDateAndTimeString;
}

// The key under which documents from before the string forms kept the date.
const AttributeKey &runtimeKey(EventDates::Boundary boundary)
{
    const Event::Attributes &attributes = Event::keys();
    return boundary == EventDates::Boundary::Start ? attributes.startDateAndTime : attributes.endDateAndTime;
}

QString storedDateString(const CalendarDate &date)
{
    return SharedDateTexts::of(date);
}

} // namespace

EventDates::EventDates(Event &event) : m_event(event) {}

// Reading -------------------------------------------------------------------------

CalendarDate &EventDates::cachedDate(Boundary boundary) const
{
    // The caches are mutable, so a const read can fill them through this reference.
    return boundary == Boundary::Start ? m_runtimeStartDateAndTime : m_runtimeEndDateAndTime;
}

CalendarDate EventDates::runtimeDate(Boundary boundary) const
{
    CalendarDate &cache = cachedDate(boundary);
    // Null doubles as "not read yet", so an event without a date is looked up again on each call.
    if (cache.isNull())
        updateRuntimeDate(boundary);
    return cache;
}

void EventDates::updateRuntimeDate(Boundary boundary) const
{
    // A worked-out string would be written only to be read back: an
    // occurrence's dates are read as each of a document's occurrences is
    // catalogued and listed.
    if (const std::optional<CalendarDate> workedOut = m_event.workedOutDate(boundary)) {
        // Passing through the stored form's limits keeps both kinds of event alike: 10:15:42 is
        // cached as 10:15:00, just as a string would give it.
        cachedDate(boundary) = asStoredStringReadsBack(*workedOut);
        return;
    }
    cachedDate(boundary) =
        CalendarDate::dateWithNoTimeZoneString(m_event.primitiveValueForKey(stringKey(boundary)).toString());
}

double EventDates::duration() const
{
    // In seconds: 10:00 to 11:30 gives 5400. It is negative when the end lies before the start,
    // which an event being created may have.
    return double(endDateAndTime().secondsSinceDate(startDateAndTime()));
}

bool EventDates::fallsOnDateIgnoringTime(const CalendarDate &date) const
{
    // Both end days count: an event from the 3rd to the 5th falls on the 3rd, the 4th and the 5th,
    // whatever the times.
    return m_event.startDate().isLessThanOrEqualToIgnoringTime(date)
        && m_event.endDate().isGreaterThanOrEqualToIgnoringTime(date);
}

bool EventDates::moreThanOneDay() const
{
    // Days are compared, not length: 23:00 to 01:00 spans two days in two hours, while 08:00 to
    // 20:00 stays within one.
    return !m_event.startDate().isEqualToIgnoringTime(m_event.endDate());
}

bool EventDates::validate(QVariant &value, Boundary boundary) const
{
    // Converts in place, so the type check below sees the converted value and the caller gets it
    // back.
    CalendarDate::makeCalendarDate(&value);
    const bool isDate = value.metaType() == QMetaType::fromType<CalendarDate>();
    // Only a real date can be compared with the start; with a start of 10:00, a proposed end of
    // 09:00 becomes 10:01.
    if (boundary == Boundary::End && isDate && !m_event.isBeingCreated())
        value = QVariant::fromValue(endNotBefore(startDateAndTime(), value.value<CalendarDate>()));
    // No value at all passes as well, so a date may be cleared; a value that is still of another
    // type is refused.
    return !value.isValid() || isDate;
}

CalendarDate EventDates::endNotBefore(const CalendarDate &start, const CalendarDate &end)
{
    // The comparison is strict: an end equal to the start stands, and the event then has no
    // length.
    return end < start ? start.dateByAddingSeconds(OneMinute) : end;
}

// Setting the start and end ---------------------------------------------------------

void EventDates::setStartDateAndTime(const CalendarDate &given)
{
    const Event::Attributes &attributes = Event::keys();
    // The dates before are read only for what needs them: a new event's are
    // looked for in vain each time they are read.
    const bool telling = tellsDateChanges();
    const CalendarDate priorStartDay = telling ? m_event.startDate() : CalendarDate();
    const CalendarDate priorEnd = telling ? m_event.endDate() : CalendarDate();
    // The day and time setters make the step of their own.
    std::optional<UndoableChange> step;
    if (!m_inSetStartTime && !m_inSetStartDate && UndoableChange::wouldRegister(m_event)) {
        const CalendarDate old = startDateAndTime();
        // The old date is captured by value, because the cache it came from is overwritten further
        // down. Undoing calls the event's setter again, so the end and the notices follow as they
        // do for a change by hand.
        step.emplace(m_event, UndoableChange::callOn(m_event, [old](Event &self) { self.setStartDateAndTime(old); }),
                     attributes.startDateAndTime.undoActionName());
    }
    const bool creating = m_event.isBeingCreated();
    // Must be measured before the new start is written; afterwards it would run from the new start
    // to the old end. For 10:00 to 11:00 it is 3600, so a start moved to 14:00 takes the end to
    // 15:00.
    const qint64 keptDuration = creating ? 0 : qint64(duration());

    QVariant proposal = QVariant::fromValue(given);
    // Validation may replace the proposal, so the date stored is the one read back from it, not
    // the one given.
    m_event.validateValueForKey(proposal, attributes.startDateAndTime.name());
    const CalendarDate date = proposal.value<CalendarDate>();

    // When the time or day setter is running, it sends the notices for its own key around this
    // call; sending them here too would announce that key twice.
    if (!m_inSetStartTime)
        m_event.willChangeValueForKey(attributes.startTime.name());
    if (!m_inSetStartDate)
        m_event.willChangeValueForKey(attributes.startDate.name());
    m_event.willChangeValueForKey(attributes.startDateAndTime.name());
    m_event.setValue(attributes.startDateAndTimeString, storedDateString(date));
    // The cache must hold the new date before the didChange notices go out, since observers read
    // the date while being told.
    updateRuntimeDate(Boundary::Start);
    m_event.didChangeValueForKey(attributes.startDateAndTime.name());
    // Takes the cached date rather than the proposal, so the all-day field agrees with what the
    // string reads back as.
    m_event.setAllDayStartDay(m_runtimeStartDateAndTime);
    if (!m_inSetStartTime)
        m_event.didChangeValueForKey(attributes.startTime.name());
    if (!m_inSetStartDate)
        m_event.didChangeValueForKey(attributes.startDate.name());

    // The end follows only after the start is stored, because validating the end compares it with
    // the current start. Moving 10:00-11:00 to 08:00 sets the end to 09:00; checked against the
    // old start of 10:00, it would be pushed to 10:01.
    if (!creating) {
        // Has to be a named local: a temporary would be gone before the end's setter runs on the
        // next line.
        const auto noQuestion = m_event.suppressingUserVerifyBeforeChanges();
        m_event.setEndDateAndTime(date.dateByAddingSeconds(keptDuration));
    }
    // Comes last so that the end read here is the moved one, and the notice names the old and new
    // days of both boundaries.
    if (telling)
        postEventDateChanged(priorStartDay, date.beginningOfDay(), priorEnd, m_event.endDate());
}

void EventDates::setEndDateAndTime(const CalendarDate &given)
{
    const Event::Attributes &attributes = Event::keys();
    const bool telling = tellsDateChanges();
    const CalendarDate priorEnd = telling ? m_event.endDate() : CalendarDate();
    std::optional<UndoableChange> step;
    // Only the end's own flags are looked at, so an end moved along by a new start still records
    // its old value for undo.
    if (!m_inSetEndTime && !m_inSetEndDate && UndoableChange::wouldRegister(m_event)) {
        const CalendarDate old = endDateAndTime();
        step.emplace(m_event, UndoableChange::callOn(m_event, [old](Event &self) { self.setEndDateAndTime(old); }),
                     attributes.endDateAndTime.undoActionName());
    }
    QVariant proposal = QVariant::fromValue(given);
    // This is where an early end is corrected against the start: with a start of 10:00, a given
    // 09:00 comes back as 10:01. As in the start's setter, the result is what gets stored.
    m_event.validateValueForKey(proposal, attributes.endDateAndTime.name());
    const CalendarDate date = proposal.value<CalendarDate>();

    if (!m_inSetEndTime)
        m_event.willChangeValueForKey(attributes.endTime.name());
    if (!m_inSetEndDate)
        m_event.willChangeValueForKey(attributes.endDate.name());
    m_event.willChangeValueForKey(attributes.endDateAndTime.name());
    m_event.setValue(attributes.endDateAndTimeString, storedDateString(date));
    // Read back before the didChange notices and before the all-day field, both of which rely on
    // the new cached end.
    updateRuntimeDate(Boundary::End);
    m_event.didChangeValueForKey(attributes.endDateAndTime.name());
    m_event.setAllDayEndDay(m_runtimeEndDateAndTime);
    // An end moved along with a new start day or time is told with the start.
    if (telling && !m_inSetStartTime && !m_inSetStartDate)
        postEventDateChanged(m_event.startDate(), m_event.startDate(), priorEnd, date.endOfDay());
    if (!m_inSetEndTime)
        m_event.didChangeValueForKey(attributes.endTime.name());
    if (!m_inSetEndDate)
        m_event.didChangeValueForKey(attributes.endDate.name());
}

// Shared body of the four day and time setters. The whole setter it calls sees the raised flag and
// leaves the undo step and the notices for this key to this method. The day comes from one
// argument and the time from the other: 5 May at 09:00 and 7 May at 14:30 give 5 May 14:30.
void EventDates::replaceDayOrTime(bool &flag, const ComputedAttribute<Event, CalendarDate> &key,
                                  void (Event::*setter)(const CalendarDate &), const CalendarDate &old,
                                  void (Event::*setWhole)(const CalendarDate &), const CalendarDate &day,
                                  const CalendarDate &time)
{
    // Raised before the whole setter runs, and put back to its earlier value on leaving, even by
    // an exception.
    const QScopedValueRollback inSetter(flag, true);
    // Undo hands the old day or time to the same setter, so it restores that half and takes the
    // other from the event as it then stands.
    const UndoableChange step(
        m_event, UndoableChange::callOn(m_event, [setter, old](Event &self) { (self.*setter)(old); }),
        key.undoActionName());
    m_event.willChangeValueForKey(key.name());
    (m_event.*setWhole)(CalendarDate::fromDayNumber(day.dayNumber(), time.secondOfDay()));
    m_event.didChangeValueForKey(key.name());
}

void EventDates::setStartTime(const CalendarDate &time)
{
    if (!time.isNull())
        replaceDayOrTime(m_inSetStartTime, Event::keys().startTime, &Event::setStartTime, m_event.startTime(),
                         &Event::setStartDateAndTime, m_event.startDate(), time);
}

void EventDates::setStartDate(const CalendarDate &date)
{
    if (!date.isNull())
        replaceDayOrTime(m_inSetStartDate, Event::keys().startDate, &Event::setStartDate, m_event.startDate(),
                         &Event::setStartDateAndTime, date, m_event.startTime());
}

void EventDates::setEndTime(const CalendarDate &time)
{
    if (!time.isNull())
        replaceDayOrTime(m_inSetEndTime, Event::keys().endTime, &Event::setEndTime, m_event.endTime(),
                         &Event::setEndDateAndTime, m_event.endDate(), time);
}

void EventDates::setEndDate(const CalendarDate &date)
{
    if (!date.isNull())
        replaceDayOrTime(m_inSetEndDate, Event::keys().endDate, &Event::setEndDate, m_event.endDate(),
                         &Event::setEndDateAndTime, date, m_event.endTime());
}

CalendarDate EventDates::asStoredStringReadsBack(const CalendarDate &date)
{
    // The strings keep minutes, not seconds, and four digits of the year.
    if (date.isNull() || date.yearOfCommonEra() < 0 || date.yearOfCommonEra() > 9999)
        return {};
    // Drops the seconds within the minute: 10:25:30 is second 37530 of the day, 37530 % 60 is 30,
    // and 37500 is 10:25:00.
    return CalendarDate::fromDayNumber(date.dayNumber(), date.secondOfDay() - date.secondOfDay() % 60);
}

// Fills the caches only: no string is written, no notice sent and no undo recorded. A date that
// comes out null leaves its cache to be worked out at the next read.
void EventDates::takeWorkedOutDates(const CalendarDate &start, const CalendarDate &end)
{
    m_runtimeStartDateAndTime = asStoredStringReadsBack(start);
    m_runtimeEndDateAndTime = asStoredStringReadsBack(end);
}

void EventDates::setAllDay(bool allDay)
{
    const Event::Attributes &attributes = Event::keys();
    // Takes the current flag for undo, so it has to come before the new value is set.
    const UndoableChange step(m_event, attributes.allDay.restoring(m_event, m_event.allDay()),
                              attributes.allDay.undoActionName());
    m_event.setValue(attributes.allDay, allDay);
    // Observers read every date and the title again; the dates stay.
    for (const AttributeRow *row : {static_cast<const AttributeRow *>(&attributes.startDateAndTime),
                                    static_cast<const AttributeRow *>(&attributes.startDate),
                                    static_cast<const AttributeRow *>(&attributes.startTime),
                                    static_cast<const AttributeRow *>(&attributes.endDateAndTime),
                                    static_cast<const AttributeRow *>(&attributes.endDate),
                                    static_cast<const AttributeRow *>(&attributes.endTime),
                                    static_cast<const AttributeRow *>(&attributes.title)}) {
        m_event.willChangeValueForKey(row->name());
        m_event.didChangeValueForKey(row->name());
    }
    // Four null dates are filled from the current ones, so the prior and new days are the same and
    // the lists are told of the days the event already occupies.
    postEventDateChanged({}, {}, {}, {});
}

// Telling the day lists -----------------------------------------------------------

void EventDates::postEventDateChanged(const CalendarDate &priorStartDate, const CalendarDate &newStartDate,
                                      const CalendarDate &priorEndDate, const CalendarDate &newEndDate)
{
    // Checked here as well as in the setters, because setAllDay and storedValueChanged call
    // without asking first.
    if (!tellsDateChanges())
        return;
    QVariantMap userInfo;
    const auto put = [&userInfo](const QString &key, const CalendarDate &given, const CalendarDate &current) {
        const CalendarDate date = given.isNull() ? current : given;
        // A date that is null both as given and on the event is left out, so receivers must allow
        // for a missing key.
        if (!date.isNull())
            userInfo.insert(key, QVariant::fromValue(date));
    };
    put(EventPriorStartDate, priorStartDate, m_event.startDate());
    put(EventNewStartDate, newStartDate, m_event.startDate());
    put(EventPriorEndDate, priorEndDate, m_event.endDate());
    put(EventNewEndDate, newEndDate, m_event.endDate());
    NotificationCenter::defaultCenter().post(EventDateChangedNotification, static_cast<const ManagedObject *>(&m_event),
                                             userInfo);
}

void EventDates::storedValueChanged(const QString &key)
{
    const Event::Attributes &attributes = Event::keys();
    const bool startString = key == attributes.startDateAndTimeString.name();
    const bool endString = key == attributes.endDateAndTimeString.name();
    // Every change of the event comes here; few keys concern the dates.
    if (!startString && !endString && key != attributes.allDay.name() && key != attributes.startDateAndTime.name()
        && key != attributes.endDateAndTime.name())
        return;
    // The prior days come from the caches, so they must be taken before the updates below
    // overwrite them.
    const CalendarDate priorStart = startString ? m_runtimeStartDateAndTime.beginningOfDay() : CalendarDate();
    const CalendarDate priorEnd = endString ? m_runtimeEndDateAndTime.endOfDay() : CalendarDate();
    if (startString)
        updateRuntimeDate(Boundary::Start);
    if (endString)
        updateRuntimeDate(Boundary::End);
    const ManagedObjectContext *context = m_event.managedObjectContext();
    const UndoManager *manager = context ? context->undoManager() : nullptr;
    // Outside undo and redo only the caches are refreshed, since the setters post for themselves.
    // A change of the all-day flag arrives with no prior dates, so the event's current days are
    // posted.
    if (manager && (manager->isUndoing() || manager->isRedoing())) {
        // The prior day of a restored string is the one the cache held: the
        // per-day lists must drop both the old and the new days.
        postEventDateChanged(priorStart, {}, priorEnd, {});
    }
}

// Documents from before the string forms ----------------------------------------------

bool EventDates::fixDateBoundaries504()
{
    // Writing the converted values can lead back here through the event; such a nested call
    // answers false and leaves the work to the outer one.
    if (m_inFixDateBoundaries504)
        return false;
    const QScopedValueRollback inFix(m_inFixDateBoundaries504, true);
    // Both boundaries are fixed before the results are joined: a call written inside the || would
    // skip the end whenever the start was fixed.
    const bool startFixed = fixLegacyBoundary(Boundary::Start);
    const bool endFixed = fixLegacyBoundary(Boundary::End);
    return startFixed || endFixed;
}

// Old documents kept whole days as instants, often a few hours off the day
// boundary; the nearer boundary is the day meant. They kept the date itself
// under the key it is now worked out for: it takes the string form here, as
// the document is read, moved by as much as its day, and never by a read of
// the dates. A string form already there stands unless the day moved.
bool EventDates::fixLegacyBoundary(Boundary boundary)
{
    const bool start = boundary == Boundary::Start;
    // A whole-day number already present means this boundary needs no conversion, which keeps a
    // second run from moving the date again.
    if ((start ? m_event.allDayStartDateInt() : m_event.allDayEndDateInt()).isValid())
        return false;
    const Event::Attributes &attributes = Event::keys();
    const CalendarDate legacy =
        legacyDate(m_event.primitiveValueForKey(start ? attributes.allDayStartDate : attributes.allDayEndDate));
    const CalendarDate target = start ? legacy.legacyStartDay() : legacy.legacyEndDay();
    const AttributeKey &storedDateKey = runtimeKey(boundary);
    const CalendarDate stored = legacyDate(m_event.primitiveValueForKey(storedDateKey));
    // A whole day kept as 4 May 22:00 means 5 May, so target lies 7200 seconds later, and a stored
    // date of 4 May 22:00 is adopted as 5 May 00:00.
    const bool moved = target != legacy;
    if (!stored.isNull() && (moved || !hasStoredString(boundary))) {
        const CalendarDate adopted = moved ? stored.dateByAddingSeconds(target.secondsSinceDate(legacy)) : stored;
        m_event.setValue(stringKey(boundary), adopted.descriptionNoTimeZone());
        // The primitive write announces nothing itself, so the notices are sent by hand, with the
        // cache refreshed between them. Clearing the old value leaves the string as the only form
        // of the date.
        m_event.willChangeValueForKey(storedDateKey.name());
        m_event.setPrimitiveValueForKey(QVariant(), storedDateKey);
        updateRuntimeDate(boundary);
        m_event.didChangeValueForKey(storedDateKey.name());
    }
    // Without an old whole day there is no number to write; the answer is still true, as it tells
    // that the number was missing.
    if (!legacy.isNull())
        m_event.setValue(start ? attributes.allDayStartDateInt : attributes.allDayEndDateInt,
                         std::optional<int>(target.dateOnlyInt()));
    return true;
}

bool EventDates::hasStoredString(Boundary boundary) const
{
    // The text is parsed rather than tested for being there, so one that holds no readable date
    // counts as none.
    return !CalendarDate::dateWithNoTimeZoneString(m_event.primitiveValueForKey(stringKey(boundary)).toString())
                .isNull();
}
