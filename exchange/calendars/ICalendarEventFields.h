#pragma once

#include "exchange/calendars/ICalendarTimes.h"
#include "exchange/calendars/ImportedEvent.h"

#include <QString>

#include <memory>
#include <optional>

// The start and end of a component as the model keeps them: the end of an
// all-day component is the end of the day before its exclusive end; without
// an end, a duration or nothing (one day, or the start) is taken.
struct Span
{
    CalendarDate start;
    CalendarDate end;
    // The end written (or the duration) came before the start: the span
    // ends as it starts.
    bool endBeforeStart = false;
};

// The times of an event component as written.
struct EventTimes
{
    WrittenTime start;
    WrittenTime end;
    std::optional<qint64> durationSeconds;

    bool allDay() const { return start.time.is_date; }

    // Each time through `readDate`, the end only for a start.
    template<class ReadDate>
    Span span(ReadDate readDate) const
    {
        Span span;
        span.start = readDate(start);
        if (span.start.isNull())
            return span;
        CalendarDate last = readDate(end);
        if (last.isNull()) {
            if (durationSeconds)
                last = span.start.dateByAddingSeconds(*durationSeconds);
            else
                last = allDay() ? span.start.dateByAddingDays(1) : span.start;
        }
        return spanFrom(span.start, last, allDay());
    }

    // The span from `start` to the exclusive `end` as written.
    static Span spanFrom(const CalendarDate &start, const CalendarDate &end, bool allDay)
    {
        if (!allDay)
            return {start, end < start ? start : end, end < start};
        const CalendarDate first = start.beginningOfDay();
        const CalendarDate lastDay = end.beginningOfDay().dateByAddingDays(-1);
        return {first, (lastDay < first ? first : lastDay).endOfDay(), end.beginningOfDay() < first};
    }
};

// What an event component says of itself, read in one walk over its
// properties (the first of each kind counts). What the import does not use
// may be damaged: only an event whose start, end or duration, or the
// occurrence it changes, cannot be read is; a time of a day the calendar
// has not, or of an hour a clock has not, or a duration of more than a
// century, cannot be.
struct EventFields
{
    // Which of two copies of one event (one UID, one occurrence) stands:
    // the later version, by its sequence and then by when it was written.
    struct Version
    {
        int sequence = 0;
        // When the copy was written, where it says so.
        std::optional<CalendarDate> stamp;
    };

    QString uid;
    QString title;
    bool allDay = false;
    // A rule or added dates, read.
    bool repeats = false;
    // Its rule, added or left-out dates were written and cannot be read:
    // it comes in alone, on its start.
    bool repeatUnreadable = false;
    bool changesOccurrence = false;
    bool damaged = false;
    Version version;
    // Read at once where the times name no zone and are not in UTC;
    // otherwise when the calendar's zones and the computer's clock are
    // known (the zones may come after its events), and kept apart till then.
    std::optional<Span> namingNoZone;
    std::shared_ptr<const EventTimes> namingZones;

    Span span(const TimeReader &times) const;
    // The event it makes on its own, found again by `syncIdentifier`.
    ImportedEvent asEvent(const QString &syncIdentifier, int position, const TimeReader &times) const;

    static EventFields of(icalcomponent *event);
};
