/*
 * Reshapes a repeating event: takes one day out as an event of its own, splits a series in two,
 * and pushes the master's time, length or title into its generated occurrences. Detaching copies
 * the master's look, then the day's values, then the change, and gives up the original day last,
 * since that may delete the event being copied. Splitting shares the days out between the old and
 * the new rule before both series are generated again. New events have their questions turned off
 * while they are being filled in and turned on once they are complete.
 */
#include "model/SeriesEditor.h"

#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DetachedEvent.h"
#include "model/ModelConstants.h"
#include "model/ModelLog.h"
#include "model/Recurrence.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurringEvent.h"
#include "model/SeriesChangeQuestion.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObjectContext.h"


#include <algorithm>
#include <memory>

namespace {


// Takes the start, end, all-day flag and title of the occurrence it stands for.
void takeOccurrenceValues(Event &copy, const Event &occurrence)
{
    // These setters are virtual and on a new master would lead to the question, so callers turn
    // the copy's verification off first.
    copy.setStartDateAndTime(occurrence.startDateAndTime());
    copy.setEndDateAndTime(occurrence.endDateAndTime());
    copy.setAllDay(occurrence.allDay());
    copy.setTitleAttributedString(occurrence.titleAttributedString());
}

// A batch of detachments processes them once, at its end.
void processPendingChangesOfDetaching(const CalendarEvent &master)
{
    ManagedObjectContext *context = master.managedObjectContext();
    if (context && !master.isDetachingInBatch())
        context->processPendingChanges();
}

// The event list selects the new event once the change is through.
void deferredSelectEvent(Event &event)
{
    Calendar *calendar = event.calendar();
    if (!calendar)
        return;
    // The work waits until the end of the turn, when either object may be gone; weak pointers
    // neither keep them alive nor dangle.
    const std::weak_ptr<ManagedObject> weakEvent = event.weak_from_this();
    const std::weak_ptr<ManagedObject> weakCalendar = calendar->weak_from_this();
    EventLoopTurn::atEnd(
        EventLoopTurn::PostQueuedNotifications,
        [weakEvent, weakCalendar] {
            const auto selected = weakEvent.lock();
            const auto calendar = std::static_pointer_cast<Calendar>(weakCalendar.lock());
            // An event can still be in memory after its deletion, so a successful lock is not
            // enough.
            if (selected && calendar && !selected->isDeleted())
                calendar->selectEvent(selected.get(), SelectionChange::Replace);
        },
        event.managedObjectContext());
}

CalendarDate exceptionDate(const QVariantMap &exception, const QString &key)
{
    // The conversion works in place on this copy. A missing key or a value that could not be
    // converted gives a null date, which the importer rejects.
    QVariant value = exception.value(key);
    CalendarDate::makeCalendarDate(&value);
    if (value.metaType() != QMetaType::fromType<CalendarDate>())
        return {};
    return value.value<CalendarDate>();
}

} // namespace

// First half of making a detached event; finishDetachedEvent is the second. In between, the copy
// has its verification off and is not yet attached to the master. Gives null when the master has
// no context.
DetachedEvent *SeriesEditor::insertDetachedCopy(CalendarEvent &master)
{
    ManagedObjectContext *context = master.managedObjectContext();
    auto *detached = context ? context->insertNewObject<DetachedEvent>(QStringLiteral("DetachedEvent")) : nullptr;
    if (!detached)
        return nullptr;
    detached->setupAfterInsert();
    detached->setupAppearanceAfterInsert();
    // Only the look and the picture of the relationships are read.
    detached->setFromDictionaryRepresentation(master.dictionaryRepresentationOfValuesAndLook());
    detached->setUserVerifyBeforeChanges(false);
    return detached;
}

void SeriesEditor::finishDetachedEvent(CalendarEvent &master, DetachedEvent &detached)
{
    // Attached before questions are turned on, so the event becomes open to user changes as a full
    // member of its series.
    master.addDetachedEventsObject(&detached);
    detached.setUserVerifyBeforeChanges(true);
}

DetachedEvent *SeriesEditor::makeNewDetachedEventFromEvent(CalendarEvent &master, Event &event, const QVariant &value,
                                                          const QString &key, DetachedEventSelection selection)
{
    const auto *occurrence = dynamic_cast<const RecurringEvent *>(&event);
    // Accepts the master itself or one of its own occurrences that is not deleted. The test runs
    // before anything is inserted, so a refusal leaves no stray copy.
    if (&event != &master && (!occurrence || occurrence->parentEvent() != &master || occurrence->isDeleted())) {
        qCWarning(modelLog,
                  "SeriesEditor::makeNewDetachedEventFromEvent: the event is not of this series; nothing detached");
        return nullptr;
    }
    DetachedEvent *detached = insertDetachedCopy(master);
    if (!detached)
        return nullptr;
    // Holds until the function returns, so filling in the copy registers no custom undo of its
    // own.
    const auto noOwnUndo = detached->suppressingCustomUndoReg();
    takeOccurrenceValues(*detached, event);
    // Without a key or a valid value the result is a plain copy of the day.
    if (!key.isEmpty() && value.isValid()) {
        SeriesField field;
        // Fields the question knows go straight to the setter of Event; other keys take the
        // general key-value way.
        if (SeriesChangeQuestion::fieldForKey(key, &field))
            SeriesChangeQuestion::applyBaseSetter(*detached, field, value);
        else
            detached->setValueForKey(value, key);
    }
    finishDetachedEvent(master, *detached);
    // An occurrence is deleted here, so its values must have been copied by now and it is not read
    // afterwards.
    makeExceptonDateFromEvent(master, event);
    if (selection == DetachedEventSelection::SelectDetachedEvent)
        deferredSelectEvent(*detached);
    master.catalogEvents();
    processPendingChangesOfDetaching(master);
    return detached;
}

void SeriesEditor::makeExceptonDateFromEvent(CalendarEvent &master, Event &event)
{
    if (auto *occurrence = dynamic_cast<RecurringEvent *>(&event); occurrence && occurrence->parentEvent() == &master) {
        // Taken off the master first, so the master does not hold an object its context has
        // deleted.
        master.removeRecurringEventsObject(occurrence);
        master.managedObjectContext()->deleteObject(occurrence);
    } else if (&event == &master && master.recurrence()) {
        // The master hides itself on its own day from now on.
        master.recurrence()->addExceptionDate(master.startDate());
    }
}

DetachedEvent *SeriesEditor::makeNewDetachedEventWithDict(CalendarEvent &master, const QVariantMap &exception)
{
    const CalendarDate start = exceptionDate(exception, QStringLiteral("start date"));
    const CalendarDate end = exceptionDate(exception, QStringLiteral("end date"));
    const CalendarDate original = exceptionDate(exception, QStringLiteral("original date"));
    // All three dates and a rule are needed, and they are checked before the insertion so that a
    // skipped exception leaves nothing half made.
    if (start.isNull() || end.isNull() || original.isNull() || !master.recurrence()) {
        qCWarning(modelLog, "SeriesEditor::makeNewDetachedEventWithDict: an imported exception without its dates; skipped");
        return nullptr;
    }
    DetachedEvent *detached = insertDetachedCopy(master);
    if (!detached)
        return nullptr;
    const auto noOwnUndo = detached->suppressingCustomUndoReg();
    const QVariant summary = exception.value(QStringLiteral("summary"));
    if (summary.isValid()) {
        const QString description = exception.value(QStringLiteral("description")).toString();
        // "Lunch" with the description "Room 2" becomes "Lunch : Room 2". Without a summary the
        // copy's title is left alone.
        detached->setTitle(description.isEmpty() ? summary.toString()
                                                 : summary.toString() + QStringLiteral(" : ") + description);
    }
    detached->setStartDateAndTime(start);
    detached->setEndDateAndTime(end);
    finishDetachedEvent(master, *detached);
    // The day excluded is the one the rule produces, not the one the event moved to: an occurrence
    // moved from 4 May to 6 May excludes 4 May.
    master.recurrence()->addExceptionDate(original.beginningOfDay());
    processPendingChangesOfDetaching(master);
    return detached;
}

// Counts the days the rule uses up before the given day. A daily series from 1 May, asked for 4
// May, expands up to 3 May; with 2 and 3 May found, the added one for the master's own day makes
// 3. The master must have a rule.
int SeriesEditor::ruleDaysBefore(const CalendarEvent &master, const CalendarDate &day)
{
    RecurrenceRule rule = master.recurrence()->rule();
    // Excluded days still use up the rule's count, so they are put back in this local copy before
    // expanding.
    rule.setExceptiondates({});
    const CalendarDate first = master.startDate();
    const RecurrenceExpansion::Result days =
        RecurrenceExpansion::recurrenceDates(rule, first, first, day.beginningOfDay().dateByAddingDays(-1));
    return 1 + int(days.dates ? days.dates->size() : 0);
}

void SeriesEditor::makeNewCalendarEventFromRecurringEvent(CalendarEvent &master, RecurringEvent &occurrence,
                                                          const std::optional<QVariantMap> &values,
                                                          const CalendarDate &terminateDate)
{
    ManagedObjectContext *context = master.managedObjectContext();
    Recurrence *oldRule = master.recurrence();
    // A master without a context or a rule cannot be split, and nothing has been changed at this
    // point.
    auto *newMaster = context && oldRule ? context->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent")) : nullptr;
    if (!newMaster)
        return;
    // The deletion of the old series' occurrences must not take this one away early.
    const std::shared_ptr<ManagedObject> keptOccurrence = occurrence.shared_from_this();
    const CalendarDate occurrenceDay = occurrence.startDate();
    // The two days differ when the occurrence was moved before the split: the old series is cut at
    // the day it had, while the new one starts at the day it has.
    const CalendarDate splitDay = terminateDate.isNull() ? occurrenceDay : terminateDate.beginningOfDay();

    newMaster->setupAfterInsert();
    newMaster->setupAppearanceAfterInsert();
    const auto noOwnUndo = newMaster->suppressingCustomUndoReg();
    // The rule comes from the values below; the detached events that belong
    // to the new series move over rather than being copied.
    newMaster->setFromDictionaryRepresentation(master.dictionaryRepresentationOfValuesAndLook());
    newMaster->setUserVerifyBeforeChanges(false);
    takeOccurrenceValues(*newMaster, occurrence);

    // The old series ends as it was to end: counted, with the days it
    // keeps; otherwise on the day before the split. Never with both a count
    // and an end day, which other programs read each their own way.
    const bool oldCounted = oldRule->rule().count().has_value();
    Recurrence *newRule = newMaster->recurrence();
    newRule->setValueDict(values ? *values : oldRule->valueDict());
    const std::optional<int> newCount = newRule->count();
    // Worked out while the old rule is still whole; the changes to it below would alter the
    // result.
    const int daysBefore = oldCounted || newCount ? ruleDaysBefore(master, splitDay) : 0;
    // A count of 10 with 3 days before the split leaves 7 for the new series and 3 for the old. A
    // new rule counting 2 after 5 days would give -3 and is held at 1, the new master's own day.
    if (newCount)
        newRule->setCount(std::max(1, *newCount - daysBefore));
    for (Event *detached : master.internal_detachedEvents()) {
        // The comparison is strict: for an occurrence on 17 May, a detached event of 18 May moves
        // over and one of 17 May stays with the old series.
        if (occurrenceDay.isLessThanIgnoringTime(detached->startDate()))
            newMaster->addDetachedEventsObject(detached);
    }
    newMaster->generateRecurringEventsAndCatalog();
    if (Calendar *calendar = master.calendar())
        calendar->addEventsObject(newMaster);

    if (oldCounted) {
        // The other limit is cleared first in both branches, so the rule does not carry two even
        // for a moment.
        oldRule->setUntil({});
        oldRule->setCount(daysBefore);
    } else {
        oldRule->setCount(std::nullopt);
        // A split on 17 May gives 16 May as the last day.
        oldRule->setUntil(splitDay.dateByAddingDays(-1));
    }
    master.generateRecurringEventsAndCatalog();

    newMaster->setUserVerifyBeforeChanges(true);
    context->processPendingChanges();
}

void SeriesEditor::syncRecurringEventsToStartTime(CalendarEvent &master)
{
    const CalendarDate time = master.startTime();
    for (RecurringEvent *occurrence : master.ovRecurringEvents())
        occurrence->syncStartTimeFromParent(time);
}

void SeriesEditor::syncRecurringEventsToEndDate(CalendarEvent &master)
{
    // Passing the length rather than the end lets each occurrence work out its end from its own
    // start, whatever its day.
    const double duration = master.duration();
    for (RecurringEvent *occurrence : master.ovRecurringEvents())
        occurrence->syncDurationFromParent(duration);
}

void SeriesEditor::syncRecurringEventsToTitle(CalendarEvent &master)
{
    const AttributedString title = master.titleAttributedString();
    for (RecurringEvent *occurrence : master.ovRecurringEvents())
        occurrence->syncTitleFromParent(title);
}

// Goes through the occurrences' ordinary title setter, unlike syncRecurringEventsToTitle, and so
// has to silence what that setter would do for a user's change.
void SeriesEditor::carryTitleStyleToOccurrences(CalendarEvent &master)
{
    const AttributedString title = master.titleAttributedString();
    for (RecurringEvent *occurrence : master.ovRecurringEvents()) {
        // Occurrences that already show this title are left untouched.
        if (occurrence->titleAttributedString() == title)
            continue;
        // Both objects last for one pass of the loop. Without them the setter could ask about the
        // series for each occurrence, and its undo name could replace that of the change being
        // carried.
        const auto noQuestion = occurrence->suppressingUserVerifyBeforeChanges();
        const auto noOwnNames = occurrence->suppressingCustomUndoActionNames();
        occurrence->setTitleAttributedString(title);
    }
}
