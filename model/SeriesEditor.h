#pragma once

#include "platform/values/CalendarDate.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class CalendarEvent;
class DetachedEvent;
class Event;
class RecurringEvent;

// Whether the event list selects a new detached event once the change is through.
enum class DetachedEventSelection {
    Unchanged,
    SelectDetachedEvent,
};

// What the answers to a series change do to the series of a master: detach
// one occurrence (its day becomes an exception of the rule and a detached
// event with its own values stands in for it), split the series in two at an
// occurrence, and bring every generated occurrence in step with the master.
// Also makes the detached events of exceptions that come in with an imported
// series.
class SeriesEditor
{
public:
    // Detaches `event` (the master's own first occurrence or one of its
    // generated occurrences); a given key and value is the edit that led here.
    // Null, and nothing changed, for an event of another series.
    static DetachedEvent *makeNewDetachedEventFromEvent(CalendarEvent &master, Event &event, const QVariant &value,
                                                        const QString &key, DetachedEventSelection selection);
    // The day of `event` becomes an exception of the series; a generated
    // occurrence goes.
    static void makeExceptonDateFromEvent(CalendarEvent &master, Event &event);
    // An imported exception: "start date", "end date", "original date" and
    // optionally "summary" and "description". Null (and a log line) when a
    // date is missing or no date.
    static DetachedEvent *makeNewDetachedEventWithDict(CalendarEvent &master, const QVariantMap &exception);
    // `occurrence` and everything after the split day (`terminateDate`, else
    // the occurrence's day) become a new series with `values` as its rule, or
    // with the master's rule when none are given; the old series ends before.
    static void makeNewCalendarEventFromRecurringEvent(CalendarEvent &master, RecurringEvent &occurrence,
                                                       const std::optional<QVariantMap> &values,
                                                       const CalendarDate &terminateDate);

    static void syncRecurringEventsToStartTime(CalendarEvent &master);
    static void syncRecurringEventsToEndDate(CalendarEvent &master);
    static void syncRecurringEventsToTitle(CalendarEvent &master);
    // Restyles the occurrences after the master's title took a new look.
    static void carryTitleStyleToOccurrences(CalendarEvent &master);

private:
    // A detached event with the master's values, look and picture, filling in
    // (not live) until finishDetachedEvent(); the caller keeps its own undo
    // registration suppressed meanwhile.
    static DetachedEvent *insertDetachedCopy(CalendarEvent &master);
    static void finishDetachedEvent(CalendarEvent &master, DetachedEvent &detached);
    // How many days of the rule, the master's own included, fall before `day`:
    // exception days count, since the rule's count includes them.
    static int ruleDaysBefore(const CalendarEvent &master, const CalendarDate &day);
};
