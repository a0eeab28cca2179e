#include "model/RecurrenceExpansion.h"

#include "model/RecurrenceExpansionDayFilter.h"
#include "model/RecurrenceExpansionPeriods.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

bool refusesCombination(const RecurrenceRule &rule, RecurrenceFrequency frequency)
{
    const bool byyearday = !rule.byyearday().isEmpty();
    const bool byweekno = !rule.byweeknumber().isEmpty();
    const bool bymonth = !rule.bymonth().isEmpty();
    const bool bymonthday = !rule.bymonthday().isEmpty();
    const bool byday = !rule.byday().isEmpty();
    return (byyearday && (bymonth || byweekno || bymonthday || byday))
        || (byweekno && (bymonth || bymonthday))
        || (frequency == RecurrenceFrequency::Monthly && (byweekno || byyearday))
        || (frequency == RecurrenceFrequency::Weekly && (bymonthday || byyearday))
        || (byyearday && frequency != RecurrenceFrequency::Yearly);
}

// Keeps the days at the positions BYSETPOS names among a period's days.
void keepSetPositions(std::vector<int> &days, const QList<int> &bysetpos)
{
    const int k = int(days.size());
    int kept = 0;
    for (int position = 1; position <= k; ++position) {
        const int reversed = position - k - 1;
        if (std::any_of(bysetpos.cbegin(), bysetpos.cend(),
                        [&](int value) { return value > 0 ? value == position : value < 0 && value == reversed; }))
            days[kept++] = days[position - 1];
    }
    days.resize(kept);
}

// A first guess at the occurrences the calendar shows, a day in each period
// it shows, so that the few of a yearly or monthly rule take one allocation;
// capped, so that a rule giving days in few of many periods holds no large
// unused list.
qsizetype expectedOccurrences(const RecurrenceExpansionPeriods &periods, qint64 firstIndex,
                              const CalendarDate &calendarStart, const CalendarDate &end)
{
    constexpr qint64 MostExpected = 64;
    const qint64 firstShown = calendarStart.isNull() ? firstIndex
                                                     : std::max(firstIndex, periods.firstPeriodReaching(calendarStart));
    return qsizetype(std::clamp<qint64>(periods.firstPeriodReaching(end) - firstShown + 1, 0, MostExpected));
}

// Takes the occurrences in order: each counts toward the rule's count, and
// those the calendar shows, other than exception dates, are answered.
class OccurrenceCollector
{
public:
    OccurrenceCollector(std::optional<qint64> wanted, int firstShownDay, const QList<CalendarDate> &exceptions,
                        QList<CalendarDate> &dates)
        : m_wanted(wanted)
        , m_firstShownDay(firstShownDay)
        , m_exceptions(exceptions)
        , m_exception(m_exceptions.cbegin())
        , m_dates(dates)
    {
    }

    // False once the count is used up or the list is full.
    bool take(int dayNumber)
    {
        ++m_taken;
        if (dayNumber < m_firstShownDay) {
            m_prunedEarlier = true;
        } else if (!isException(dayNumber)) {
            m_dates.append(CalendarDate::fromDayNumber(dayNumber));
            if (m_dates.size() == RecurrenceExpansion::MaximumGeneratedOccurrences) {
                m_full = true;
                return false;
            }
        }
        return !m_wanted || m_taken < *m_wanted;
    }

    bool prunedEarlier() const { return m_prunedEarlier; }
    bool full() const { return m_full; }
    bool countUsedUp() const { return m_wanted && m_taken >= *m_wanted; }

private:
    bool isException(int dayNumber)
    {
        while (m_exception != m_exceptions.cend() && m_exception->dayNumber() < dayNumber)
            ++m_exception;
        return m_exception != m_exceptions.cend() && m_exception->dayNumber() == dayNumber;
    }

    std::optional<qint64> m_wanted;
    int m_firstShownDay;
    QList<CalendarDate> m_exceptions;
    QList<CalendarDate>::const_iterator m_exception;
    QList<CalendarDate> &m_dates;
    qint64 m_taken = 0;
    bool m_prunedEarlier = false;
    bool m_full = false;
};

// The last expansion made on this thread, by all that decides it (the days
// alone, as the times of day change nothing): an import counts a series'
// occurrences before the series makes them from the same rule and days.
struct LastExpansion
{
    RecurrenceRule rule;
    CalendarDate eventDay;
    CalendarDate firstDay;
    CalendarDate lastDay;
    RecurrenceExpansion::Result result;

    bool answers(const RecurrenceRule &asked, const CalendarDate &askedEventDay, const CalendarDate &askedFirstDay,
                 const CalendarDate &askedLastDay) const
    {
        return eventDay == askedEventDay && firstDay == askedFirstDay && lastDay == askedLastDay && rule == asked;
    }
};

thread_local std::optional<LastExpansion> lastExpansion;

} // namespace

RecurrenceExpansion::Result RecurrenceExpansion::recurrenceDates(const RecurrenceRule &rule,
                                                                 const CalendarDate &eventStart,
                                                                 const CalendarDate &calendarStart,
                                                                 const CalendarDate &calendarEnd)
{
    const CalendarDate eventDay = eventStart.beginningOfDay();
    const CalendarDate firstDay = calendarStart.beginningOfDay();
    const CalendarDate lastDay = calendarEnd.beginningOfDay();
    if (lastExpansion && lastExpansion->answers(rule, eventDay, firstDay, lastDay))
        return lastExpansion->result;
    Result result = expand(rule, eventStart, calendarStart, calendarEnd);
    lastExpansion = LastExpansion{rule, eventDay, firstDay, lastDay, result};
    return result;
}

bool RecurrenceExpansion::refuses(const RecurrenceRule &rule)
{
    return refusesCombination(rule, rule.frequencyKind());
}

RecurrenceRule RecurrenceExpansion::withOneEnd(const RecurrenceRule &rule, const CalendarDate &eventStart)
{
    if (!rule.count() || rule.until().isNull())
        return rule;
    RecurrenceRule ended = rule;
    ended.setUntil({});
    // Counted up to the end day, keeping none of the days: the count ends
    // the series first when it is used up by then.
    const CalendarDate endDay = rule.until().beginningOfDay();
    if (expand(ended, eventStart, endDay.dateByAddingDays(1), endDay).exhausted)
        return ended;
    ended = rule;
    ended.setCount(std::nullopt);
    return ended;
}

RecurrenceExpansion::Result RecurrenceExpansion::expand(const RecurrenceRule &rule, const CalendarDate &eventStart,
                                                        const CalendarDate &calendarStart,
                                                        const CalendarDate &calendarEnd)
{
    Result result;
    if (!rule.recurs())
        return result;
    // Held in 64 bits, so that the lowest count cannot wrap round into a
    // large one.
    const std::optional<qint64> count = rule.count();
    if (count && *count < 2) {
        result.dates.emplace();
        result.exhausted = true;
        return result;
    }
    const RecurrenceFrequency frequency = rule.frequencyKind();
    if (refusesCombination(rule, frequency))
        return result;
    result.dates.emplace();
    if (eventStart.isNull() || calendarEnd.isNull())
        return result;

    const CalendarDate eventDay = eventStart.beginningOfDay();
    CalendarDate end = calendarEnd.beginningOfDay();
    if (!rule.until().isNull())
        end = end.earlierDateIgnoringTime(rule.until().beginningOfDay());
    result.eventsGeneratedToDate = end;
    const int lastDay = end.dayNumber();
    const int eventDayNumber = eventDay.dayNumber();

    const RecurrenceExpansionPeriods periods(frequency, eventDay, rule.interval().value_or(1),
                                             rule.effectiveWeekStartDay());
    RecurrenceExpansionDayFilter filter(rule, eventDay);
    OccurrenceCollector collector(count ? std::optional<qint64>(*count - 1) : std::nullopt,
                                  calendarStart.isNull() ? std::numeric_limits<int>::min()
                                                         : calendarStart.beginningOfDay().dayNumber(),
                                  rule.exceptiondates(), *result.dates);
    const QList<int> bysetpos = rule.bysetpos();

    // Without a count nothing before the calendar's start matters.
    const qint64 firstIndex = count || calendarStart.isNull() ? 0 : periods.firstPeriodReaching(calendarStart);
    result.dates->reserve(expectedOccurrences(periods, firstIndex, calendarStart, end));
    std::vector<int> days;
    bool more = true;
    for (qint64 index = firstIndex; more; ++index) {
        const std::optional<RecurrenceExpansionPeriods::Days> period = periods.period(index);
        if (!period) {
            result.exhausted = true;
            break;
        }
        if (period->first > lastDay)
            break;
        days.clear();
        if (bysetpos.isEmpty()) {
            filter.appendMatchingDays(std::max(period->first, eventDayNumber + 1), std::min(period->last, lastDay),
                                      days);
        } else {
            filter.appendMatchingDays(period->first, period->last, days);
            keepSetPositions(days, bysetpos);
        }
        for (auto day = days.cbegin(); more && day != days.cend() && *day <= lastDay; ++day) {
            if (*day > eventDayNumber)
                more = collector.take(*day);
        }
    }
    result.prunedEarlierEventDates = collector.prunedEarlier() || firstIndex > 0;
    result.exhausted = result.exhausted || collector.countUsedUp();
    if (collector.full())
        result.eventsGeneratedToDate = result.dates->back();
    return result;
}

bool RecurrenceExpansion::hasDatesBeyondDatesGenerated(const RecurrenceRule &rule, const Result &last)
{
    // A frequency without periods gives no day at any end.
    if (!rule.recurs() || last.exhausted || rule.frequencyKind() == RecurrenceFrequency::Unknown)
        return false;
    return last.eventsGeneratedToDate.isNull() || rule.until().isNull()
        || rule.until().isGreaterThanIgnoringTime(last.eventsGeneratedToDate);
}

bool RecurrenceExpansion::hasDatesBeforeDatesGenerated(const RecurrenceRule &rule, const CalendarDate &eventStart,
                                                       const CalendarDate &calendarStart,
                                                       bool prunedEarlierEventDates)
{
    if (!rule.recurs())
        return false;
    return eventStart.isLessThanIgnoringTime(calendarStart) || prunedEarlierEventDates;
}
