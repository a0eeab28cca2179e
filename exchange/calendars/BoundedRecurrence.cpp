#include "exchange/calendars/BoundedRecurrence.h"

#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/RuleInstants.h"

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

// Seconds of a time's own wall clock, whatever its zone: a rule's walk
// steps the fields of the series' start the same way.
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

// How far back a moved start looks for a period whose date is one (the
// 31st of a month, 29 February every hundred years).
constexpr int MostPeriodsBack = 400;

// `start` moved on by whole periods of `monthsAPeriod` months to the last
// before `from` whose date is one; `start` where there is none.
icaltimetype byWholeMonths(const icaltimetype &start, const icaltimetype &from, int monthsAPeriod)
{
    const int months = (from.year - start.year) * 12 + (from.month - start.month);
    for (int periods = months / monthsAPeriod, back = 0; periods > 0 && back < MostPeriodsBack; --periods, ++back) {
        const int month = start.month - 1 + periods * monthsAPeriod;
        icaltimetype moved = start;
        moved.year = start.year + month / 12;
        moved.month = month % 12 + 1;
        if (QDate::isValid(moved.year, moved.month, moved.day) && icaltime_compare(moved, from) <= 0)
            return moved;
    }
    return start;
}

// Where a walk for the instants from `from` on may begin: the start moved
// on by whole periods of the rule, which keeps the instants the rule gives
// from its own start, as it keeps the start's day, month and time where the
// rule lists none and begins each period where the start's did. A count
// must be counted from the start, and positions in a period (BYSETPOS) be
// taken among all its instants, so such walks are not moved.
icaltimetype walkStart(const icalrecurrencetype &rule, const icaltimetype &start, const icaltimetype &from,
                       qint64 stepSeconds)
{
    if (rule.count != 0 || icaltime_compare(from, start) <= 0)
        return start;
    const bool positions = hasRuleList(rule.by_set_pos);
    const auto byWholeSteps = [&] {
        return afterSeconds(start, (wallSeconds(from) - wallSeconds(start)) / stepSeconds * stepSeconds);
    };
    const int interval = std::max<short>(rule.interval, 1);
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
    case ICAL_MINUTELY_RECURRENCE:
    case ICAL_HOURLY_RECURRENCE:
        return start.is_date ? start : byWholeSteps();
    case ICAL_DAILY_RECURRENCE:
        return byWholeSteps();
    case ICAL_WEEKLY_RECURRENCE:
        return positions ? start : byWholeSteps();
    case ICAL_MONTHLY_RECURRENCE:
        return positions ? start : byWholeMonths(start, from, interval);
    case ICAL_YEARLY_RECURRENCE:
        return positions ? start : byWholeMonths(start, from, 12 * interval);
    default:
        return start;
    }
}

} // namespace

BoundedRecurrence::BoundedRecurrence(icalrecurrencetype rule, const icaltimetype &start, const icaltimetype &from,
                                     const icaltimetype &until, ExpansionBudget &budget)
    : m_budget(budget)
    , m_step(stepSeconds(rule.freq) * std::max<short>(rule.interval, 1))
    , m_count(rule.count)
{
    m_begin = walkStart(rule, start, from, m_step);
    const icaltimetype &begin = m_begin;
    m_stepsLeft = std::min(MostSteps, budget.stepsLeft());
    m_end = until;
    if (!icaltime_is_null_time(rule.until) && icaltime_compare(rule.until, m_end) < 0)
        m_end = rule.until;
    if (wallSeconds(m_end) - wallSeconds(begin) > m_stepsLeft * m_step) {
        m_end = afterSeconds(begin, m_stepsLeft * m_step);
        m_endIsBound = true;
    }
    m_charged = begin;
    if (m_stepsLeft == 0) {
        m_cut = true;
        return;
    }
    rule.until = m_end;
    m_instants = std::make_unique<RuleInstants>(rule, begin);
}

BoundedRecurrence::~BoundedRecurrence() = default;

icaltimetype BoundedRecurrence::next()
{
    if (!m_instants || m_budget.stopped())
        return icaltime_null_time();
    if (m_stepsLeft == 0) {
        // The instants given used up the steps before the end was reached.
        m_cut = true;
        endWalk();
        return icaltime_null_time();
    }
    const icaltimetype next = m_instants->next();
    if (icaltime_is_null_time(next)) {
        charge(m_end, LeastCharge::None);
        m_cut = m_endIsBound && (m_count == 0 || m_given < m_count);
        endWalk();
        return next;
    }
    ++m_given;
    charge(next, LeastCharge::OneStep);
    return next;
}

void BoundedRecurrence::charge(const icaltimetype &reached, LeastCharge least)
{
    const qint64 periods = std::max<qint64>((wallSeconds(reached) - wallSeconds(m_charged)) / m_step, 0);
    const qint64 steps = std::min(std::max<qint64>(periods, least == LeastCharge::OneStep ? 1 : 0), m_stepsLeft);
    m_charged = afterSeconds(m_charged, periods * m_step);
    m_stepsLeft -= steps;
    m_budget.spendSteps(steps);
}

void BoundedRecurrence::endWalk()
{
    m_instants.reset();
}
