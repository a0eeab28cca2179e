#include "exchange/calendars/SeriesExpansion.h"

#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/ICalendarReader.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// A date of this computer in the terms of a series' start, give or take
// the difference of their zones.
icaltimetype timeInTermsOf(const CalendarDate &date, const icaltimetype &start)
{
    icaltimetype time = start;
    time.year = date.yearOfCommonEra();
    time.month = date.monthOfYear();
    time.day = date.dayOfMonth();
    time.hour = date.hourOfDay();
    time.minute = date.minuteOfHour();
    time.second = date.secondOfMinute();
    return time;
}

// A date of this computer in the terms of a series' start (its zone's wall
// clock), moved by `slack` for a change of offset near it.
icaltimetype inSeriesTerms(const CalendarDate &date, qint64 slack, icalproperty *startProperty,
                           const icaltimetype &start, const TimeReader &times)
{
    const CalendarDate moved = date.dateByAddingSeconds(slack);
    if (start.is_date)
        return timeInTermsOf(moved, start);
    const qint64 offset = times.date(startProperty, timeInTermsOf(moved, start)).secondsSinceDate(moved);
    return timeInTermsOf(moved.dateByAddingSeconds(-offset), start);
}

QString writtenTime(const icaltimetype &time)
{
    return QString::fromUtf8(icaltime_as_ical_string(time));
}

bool isCancelled(const ReadEvent &event)
{
    return icalcomponent_get_status(event.component) == ICAL_STATUS_CANCELLED;
}

} // namespace

// The occurrences over the range, one for each instant, as many as a series
// may give.
class SeriesExpansion::Occurrences
{
public:
    Occurrences(const CalendarDate &first, const CalendarDate &last, qint64 length, int most)
        : m_first(first)
        , m_lastEnd(last.endOfDay())
        , m_length(length)
        , m_most(most)
    {
    }

    bool afterRange(const CalendarDate &at) const { return at > m_lastEnd; }
    // False once there is no room for it: the series is cut there.
    bool take(Occurrence occurrence)
    {
        const CalendarDate end =
            occurrence.end.isNull() ? occurrence.at.dateByAddingSeconds(m_length) : occurrence.end;
        if (afterRange(occurrence.at) || end < m_first || m_byInstant.contains(occurrence.at))
            return true;
        if (m_byInstant.size() >= m_most)
            return false;
        m_byInstant.insert(occurrence.at, std::move(occurrence));
        return true;
    }
    const QMap<CalendarDate, Occurrence> &byInstant() const { return m_byInstant; }

private:
    CalendarDate m_first;
    CalendarDate m_lastEnd;
    qint64 m_length;
    int m_most;
    QMap<CalendarDate, Occurrence> m_byInstant;
};

SeriesExpansion::SeriesExpansion(const CalendarDate &first, const CalendarDate &last, ExpansionBudget &budget)
    : m_first(first)
    , m_last(last)
    , m_budget(budget)
{
}

BoundedRecurrence SeriesExpansion::instantsOf(const icalrecurrencetype &rule, icalproperty *startProperty,
                                              const icaltimetype &start, qint64 length, const TimeReader &times,
                                              ExpansionBudget &budget) const
{
    return BoundedRecurrence(rule, start,
                             inSeriesTerms(m_first.dateByAddingSeconds(-length), -3600, startProperty, start, times),
                             inSeriesTerms(m_last.endOfDay(), 3600, startProperty, start, times), budget);
}

void SeriesExpansion::expand(const QString &uid, const ComponentGroup &group, const TimeReader &times,
                             ImportedCalendar &result)
{
    ++result.expandedSeries;
    const ImportedEvent master = group.master->fields.asEvent(uid, group.line, times);
    const qint64 length = master.end.secondsSinceDate(master.start);
    icalcomponent *series = group.master->component;
    const icaltimetype start = icalcomponent_get_dtstart(series);
    // Times of the occurrences as libical gives them, in the series' own
    // terms; they go through the same reading as the series' start.
    icalproperty *startProperty = icalcomponent_get_first_property(series, ICAL_DTSTART_PROPERTY);
    const int mostCopies = std::min(ICalendarReader::MostCopies, m_budget.copiesLeft());
    Occurrences occurrences(m_first, m_last, length, mostCopies);
    bool room = occurrences.take({times.date(startProperty, start), {}, writtenTime(start)});
    bool cut = false;
    // The rules are listed first: libical keeps one place in a component's
    // properties, which any look-up of the first of a kind moves back.
    std::vector<icalrecurrencetype> rules;
    for (icalproperty *rule = icalcomponent_get_first_property(series, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(series, ICAL_RRULE_PROPERTY))
        rules.push_back(icalproperty_get_rrule(rule));
    for (size_t index = 0; index < rules.size() && room; ++index) {
        const icalrecurrencetype &walked = rules[index];
        BoundedRecurrence instants = instantsOf(walked, startProperty, start, length, times, m_budget);
        // The start counts as the first of the rule's count, whether the
        // rule gives it or not, as the model counts it; a further rule (which
        // the standard no longer has) counts its own.
        const bool startCounts = index == 0;
        int counted = 0;
        for (icaltimetype next = instants.next(); !icaltime_is_null_time(next) && room; next = instants.next()) {
            if (counted++ == 0 && startCounts && walked.count > 0 && icaltime_compare(next, start) != 0)
                ++counted;
            if (walked.count > 0 && counted > walked.count)
                break;
            const CalendarDate at = times.date(startProperty, next);
            if (occurrences.afterRange(at))
                break;
            room = occurrences.take({at, {}, writtenTime(next)});
        }
        cut = cut || instants.cut();
    }
    // A series may add or leave out a million dates: Cancel is heard among
    // them.
    for (icalproperty *added = icalcomponent_get_first_property(series, ICAL_RDATE_PROPERTY); added && room;
         added = icalcomponent_get_next_property(series, ICAL_RDATE_PROPERTY)) {
        if (m_budget.stopped())
            return;
        const icaldatetimeperiodtype date = addedDateAsWritten(added);
        if (!icaltime_is_null_time(date.time)) {
            room = occurrences.take({times.date(added, date.time), {}, writtenTime(date.time)});
        } else if (!icaltime_is_null_time(date.period.start)) {
            const CalendarDate at = times.date(added, date.period.start);
            const CalendarDate end = icaltime_is_null_time(date.period.end)
                                         ? at.dateByAddingSeconds(durationSeconds(date.period.duration).value_or(0))
                                         : times.date(added, date.period.end);
            room = occurrences.take({at, end, writtenTime(date.period.start)});
        }
    }
    cut = cut || !room;

    // A date left out takes out the occurrence at its instant; one that
    // names none (a timed series' date written at midnight), its day, as the
    // model keeps left-out dates. Each copy is looked up: a list would cost
    // copies times exceptions.
    QSet<CalendarDate> leftOut;
    QSet<CalendarDate> daysLeftOut;
    for (icalproperty *exdate = icalcomponent_get_first_property(series, ICAL_EXDATE_PROPERTY); exdate;
         exdate = icalcomponent_get_next_property(series, ICAL_EXDATE_PROPERTY)) {
        if (m_budget.stopped())
            return;
        const CalendarDate instant = times.date(exdate, timeAsWritten(exdate));
        leftOut.insert(instant);
        if (!occurrences.byInstant().contains(instant))
            daysLeftOut.insert(instant.beginningOfDay());
    }
    QHash<CalendarDate, const ReadEvent *> changed;
    for (const ReadEvent *override : group.overrides)
        changed.insert(group.original(*override, times), override);
    // Each change of this and later occurrences, as the later ones take it.
    QMap<CalendarDate, ImportedEvent> changesFromThen;
    for (const auto &[original, change] : group.changesFromThen(times).asKeyValueRange())
        changesFromThen.insert(original, change->fields.asEvent(uid, group.line, times));

    QSet<const ReadEvent *> placed;
    int copies = 0;
    for (const Occurrence &occurrence : occurrences.byInstant()) {
        const CalendarDate &at = occurrence.at;
        if (leftOut.contains(at) || daysLeftOut.contains(at.beginningOfDay()))
            continue;
        const QString syncIdentifier = uid + u'/' + occurrence.written;
        ImportedEvent copy;
        if (const ReadEvent *override = changed.value(at)) {
            placed.insert(override);
            if (isCancelled(*override))
                continue;
            copy = override->fields.asEvent(syncIdentifier, group.line, times);
        } else {
            // From a change of this and later occurrences on, each is moved
            // and retitled as that change moved and retitled its own.
            const auto future = changesFromThen.upperBound(at);
            const bool changedFromThen = future != changesFromThen.cbegin();
            const ImportedEvent &pattern = changedFromThen ? std::prev(future).value() : master;
            const CalendarDate patternOriginal = changedFromThen ? std::prev(future).key() : master.start;
            const CalendarDate moved = at.dateByAddingSeconds(pattern.start.secondsSinceDate(patternOriginal));
            copy = master;
            copy.syncIdentifier = syncIdentifier;
            copy.title = pattern.title;
            copy.allDay = pattern.allDay;
            if (!occurrence.end.isNull()) {
                const Span span = EventTimes::spanFrom(
                    moved, moved.dateByAddingSeconds(occurrence.end.secondsSinceDate(at)), pattern.allDay);
                copy.start = span.start;
                copy.end = span.end;
            } else {
                const CalendarDate movedEnd = moved.dateByAddingSeconds(pattern.end.secondsSinceDate(pattern.start));
                copy.start = pattern.allDay ? moved.beginningOfDay() : moved;
                copy.end = pattern.allDay ? movedEnd.endOfDay() : movedEnd;
            }
        }
        result.events.append(std::move(copy));
        ++copies;
    }
    // Changed occurrences of instants the series does not give (or left
    // out) are events of their own, where they fall in the range.
    for (const ReadEvent *override : group.overrides) {
        if (placed.contains(override) || isCancelled(*override))
            continue;
        const Span span = override->fields.span(times);
        if (span.end < m_first || span.start > m_last.endOfDay() || copies >= mostCopies)
            continue;
        const QString written = writtenTime(recurrenceIdAsWritten(override->component));
        result.events.append(override->fields.asEvent(uid + u'/' + written, group.line, times));
        ++copies;
    }
    m_budget.spendCopies(copies);
    if (cut)
        result.cutSeries.append({group.line, copies});
}
