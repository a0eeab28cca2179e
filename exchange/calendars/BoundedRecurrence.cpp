#include "exchange/calendars/BoundedRecurrence.h"

#include "exchange/calendars/ExpansionBudget.h"

#include <QDate>

#include <algorithm>

namespace {

constexpr qint64 SecondsOfDay = 24 * 60 * 60;

qint64 stepSeconds(icalrecurrencetype_frequency frequency)
{
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
        return 1;
    case ICAL_MINUTELY_RECURRENCE:
        return 60;
    case ICAL_HOURLY_RECURRENCE:
        return 60 * 60;
    case ICAL_DAILY_RECURRENCE:
        return SecondsOfDay;
    case ICAL_WEEKLY_RECURRENCE:
        return 7 * SecondsOfDay;
    case ICAL_MONTHLY_RECURRENCE:
        return 31 * SecondsOfDay;
    default:
        return 366 * SecondsOfDay;
    }
}

// Seconds of a time's own wall clock, whatever its zone: libical steps the
// fields of the series' start the same way.
qint64 wallSeconds(const icaltimetype &time)
{
    const qint64 day = QDate(time.year, time.month, time.day).toJulianDay();
    return day * SecondsOfDay + (time.is_date ? 0 : time.hour * 3600 + time.minute * 60 + time.second);
}

icaltimetype afterSeconds(icaltimetype time, qint64 seconds)
{
    icaltime_adjust(&time, int(seconds / SecondsOfDay), 0, 0, int(seconds % SecondsOfDay));
    return time;
}

} // namespace

BoundedRecurrence::BoundedRecurrence(icalrecurrencetype rule, const icaltimetype &start, const icaltimetype &from,
                                     const icaltimetype &until, ExpansionBudget &budget)
    : m_budget(budget)
    , m_step(stepSeconds(rule.freq) * std::max<short>(rule.interval, 1))
    , m_count(rule.count)
{
    // Moved on by whole steps, the walk keeps the instants the rule gives
    // from its own start; a count must be counted from that start. Hours,
    // minutes or seconds listed in a rule faster than daily restart
    // libical's steps at each of them, so such a walk is not moved either.
    icaltimetype begin = start;
    const bool daily = rule.freq == ICAL_DAILY_RECURRENCE;
    const bool faster = rule.freq >= ICAL_SECONDLY_RECURRENCE && rule.freq < ICAL_DAILY_RECURRENCE;
    const bool timesListed = hasRuleList(rule.by_hour) || hasRuleList(rule.by_minute) || hasRuleList(rule.by_second);
    const bool keepsItsSteps = daily || (faster && !timesListed && !start.is_date);
    if (rule.count == 0 && keepsItsSteps && icaltime_compare(from, start) > 0)
        begin = afterSeconds(start, (wallSeconds(from) - wallSeconds(start)) / m_step * m_step);

    const qint64 allowed = std::min(MostSteps, budget.stepsLeft());
    m_end = until;
    if (!icaltime_is_null_time(rule.until) && icaltime_compare(rule.until, m_end) < 0)
        m_end = rule.until;
    if (wallSeconds(m_end) - wallSeconds(begin) > allowed * m_step) {
        m_end = afterSeconds(begin, allowed * m_step);
        m_endIsBound = true;
    }
    m_charged = begin;
    if (allowed == 0) {
        m_cut = true;
        return;
    }
    rule.until = m_end;
    m_iterator = icalrecur_iterator_new(rule, begin);
}

BoundedRecurrence::~BoundedRecurrence()
{
    if (m_iterator)
        icalrecur_iterator_free(m_iterator);
}

icaltimetype BoundedRecurrence::next()
{
    if (!m_iterator || m_budget.stopped())
        return icaltime_null_time();
    const icaltimetype next = icalrecur_iterator_next(m_iterator);
    if (!icaltime_is_null_time(next)) {
        ++m_given;
        charge(next);
        return next;
    }
    charge(m_end);
    m_cut = m_endIsBound && (m_count == 0 || m_given < m_count);
    icalrecur_iterator_free(m_iterator);
    m_iterator = nullptr;
    return next;
}

void BoundedRecurrence::charge(const icaltimetype &reached)
{
    const qint64 steps = (wallSeconds(reached) - wallSeconds(m_charged)) / m_step;
    if (steps <= 0)
        return;
    m_budget.spendSteps(steps);
    m_charged = reached;
}
