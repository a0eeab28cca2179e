#include "exchange/calendars/RuleInstants.h"

#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceExpansionDayFilter.h"
#include "model/RecurrenceExpansionPeriods.h"
#include "platform/values/CivilDays.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr qint64 SecondsOfDay = 24 * 60 * 60;

const qint64 FirstSupportedDay = CalendarDate::firstDayOfYear(CalendarDate::MinimumYear).dayNumber();
const qint64 LastSupportedDay = CalendarDate::lastDayOfYear(CalendarDate::MaximumYear).dayNumber();

qint64 floorDivide(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// The values of one of libical's lists, up to its end mark.
template<size_t Size>
QList<int> listOf(const short (&list)[Size])
{
    QList<int> values;
    for (size_t index = 0; index < Size && list[index] != ICAL_RECURRENCE_ARRAY_MAX; ++index)
        values.append(list[index]);
    return values;
}

bool isFasterThanDaily(icalrecurrencetype_frequency frequency)
{
    return frequency == ICAL_SECONDLY_RECURRENCE || frequency == ICAL_MINUTELY_RECURRENCE ||
           frequency == ICAL_HOURLY_RECURRENCE;
}

// The day parts of a rule in the model's terms, whose day filter and
// periods tell a rule's days as the standard does. A rule faster than
// daily takes the days a daily one of the same parts gives: in both, every
// day part only limits.
RecurrenceRule dayParts(const icalrecurrencetype &rule)
{
    RecurrenceRule parts;
    switch (rule.freq) {
    case ICAL_WEEKLY_RECURRENCE:
        parts.setFrequency(WeeklyFreq);
        break;
    case ICAL_MONTHLY_RECURRENCE:
        parts.setFrequency(MonthlyFreq);
        break;
    case ICAL_YEARLY_RECURRENCE:
        parts.setFrequency(YearlyFreq);
        break;
    default:
        parts.setFrequency(DailyFreq);
        break;
    }
    parts.setBymonth(listOf(rule.by_month));
    parts.setByweeknumber(listOf(rule.by_week_no));
    parts.setByyearday(listOf(rule.by_year_day));
    parts.setBymonthday(listOf(rule.by_month_day));
    QList<RecurrenceByday> days;
    for (const int value : listOf(rule.by_day))
        days.append({int(icalrecurrencetype_day_day_of_week(short(value))) - 1,
                     icalrecurrencetype_day_position(short(value))});
    parts.setByday(days);
    // The standard's week start is Monday; libical's days count from Sunday as 1.
    parts.setWeekstartday(rule.week_start == ICAL_NO_WEEKDAY ? 1 : int(rule.week_start) - 1);
    return parts;
}

qint64 wallSecond(const icaltimetype &time)
{
    const qint64 day = CivilDays::fromCivil(time.year, time.month, time.day);
    return day * SecondsOfDay + (time.is_date ? 0 : time.hour * 3600 + time.minute * 60 + time.second);
}

// The values a time part lists, else the start's own; a second 60, which
// no clock here shows, is no time.
std::vector<int> timeValues(const QList<int> &listed, int own, int most)
{
    std::vector<int> values;
    for (const int value : listed.isEmpty() ? QList<int>{own} : listed)
        if (value >= 0 && value <= most)
            values.push_back(value);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The positions BYSETPOS keeps among `instants` of a period, from 0,
// ascending.
std::vector<qint64> keptPositions(const QList<int> &bysetpos, qint64 instants)
{
    std::vector<qint64> kept;
    for (const int value : bysetpos) {
        const qint64 position = value > 0 ? value - 1 : instants + value;
        if (value != 0 && position >= 0 && position < instants)
            kept.push_back(position);
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

} // namespace

class RuleInstants::Periods
{
public:
    virtual ~Periods() = default;
    // The next instant of the rule, period by period from the one that
    // holds the start; none once the periods pass the end they were given.
    virtual std::optional<qint64> next() = 0;
};

namespace {

// A daily, weekly, monthly or yearly rule: each period's days, each at
// every time of the rule's.
class DayPeriods : public RuleInstants::Periods
{
public:
    DayPeriods(const icalrecurrencetype &rule, const icaltimetype &start, qint64 untilSecond)
        : m_rule(dayParts(rule))
        , m_startDay(int(floorDivide(wallSecond(start), SecondsOfDay)))
        , m_periods(m_rule.frequencyKind(), CalendarDate::fromDayNumber(m_startDay), std::max<int>(rule.interval, 1),
                    m_rule.effectiveWeekStartDay())
        , m_filter(m_rule, CalendarDate::fromDayNumber(m_startDay))
        , m_bysetpos(listOf(rule.by_set_pos))
        , m_startSecond(wallSecond(start))
        , m_untilSecond(untilSecond)
    {
        // A date has no time of day: the standard has a date rule's time
        // parts ignored.
        if (start.is_date) {
            m_times = {0};
            return;
        }
        for (const int hour : timeValues(listOf(rule.by_hour), start.hour, 23))
            for (const int minute : timeValues(listOf(rule.by_minute), start.minute, 59))
                for (const int second : timeValues(listOf(rule.by_second), start.second, 59))
                    m_times.push_back(hour * 3600 + minute * 60 + second);
    }

    std::optional<qint64> next() override
    {
        for (;;) {
            if (m_position < m_positions)
                return instantAt(m_kept.empty() ? m_position++ : m_kept[size_t(m_position++)]);
            if (!nextPeriod())
                return std::nullopt;
        }
    }

private:
    qint64 instantAt(qint64 position) const
    {
        const qint64 times = qint64(m_times.size());
        return qint64(m_days[size_t(position / times)]) * SecondsOfDay + m_times[size_t(position % times)];
    }

    // Takes the next period's instants; false past the last.
    bool nextPeriod()
    {
        const std::optional<RecurrenceExpansionPeriods::Days> period = m_periods.period(m_periodIndex++);
        if (!period || qint64(period->first) * SecondsOfDay > m_untilSecond || m_times.empty())
            return false;
        m_days.clear();
        m_filter.appendMatchingDays(period->first, period->last, m_days);
        const qint64 instants = qint64(m_days.size()) * qint64(m_times.size());
        m_kept.clear();
        m_position = 0;
        if (!m_bysetpos.isEmpty()) {
            m_kept = keptPositions(m_bysetpos, instants);
            m_positions = qint64(m_kept.size());
            return true;
        }
        m_positions = instants;
        // The period that holds the start: those before it are passed over
        // at once, not one by one (a yearly rule every second of the day).
        if (m_periodIndex == 1)
            m_position = firstPositionFrom(m_startSecond);
        return true;
    }

    qint64 firstPositionFrom(qint64 second) const
    {
        const qint64 day = floorDivide(second, SecondsOfDay);
        const auto firstDay = std::lower_bound(m_days.cbegin(), m_days.cend(), day);
        if (firstDay == m_days.cend() || *firstDay > day)
            return qint64(firstDay - m_days.cbegin()) * qint64(m_times.size());
        const int secondOfDay = int(second - day * SecondsOfDay);
        const auto firstTime = std::lower_bound(m_times.cbegin(), m_times.cend(), secondOfDay);
        return qint64(firstDay - m_days.cbegin()) * qint64(m_times.size()) + (firstTime - m_times.cbegin());
    }

    RecurrenceRule m_rule;
    int m_startDay;
    RecurrenceExpansionPeriods m_periods;
    RecurrenceExpansionDayFilter m_filter;
    QList<int> m_bysetpos;
    qint64 m_startSecond;
    qint64 m_untilSecond;
    // Seconds of the day, ascending.
    std::vector<int> m_times;
    qint64 m_periodIndex = 0;
    std::vector<int> m_days;
    // The positions BYSETPOS keeps in the period, and where the walk
    // through the period's instants (or those kept) is.
    std::vector<qint64> m_kept;
    qint64 m_positions = 0;
    qint64 m_position = 0;
};

// The days a rule's day parts let through, found a window of days at a
// time.
class MatchingDays
{
public:
    MatchingDays(const RecurrenceRule &parts, int startDay, qint64 lastDay)
        : m_filter(parts, CalendarDate::fromDayNumber(startDay))
        , m_lastDay(std::min(lastDay, LastSupportedDay))
    {
    }

    // The first day from `day` on that passes; none up to the last.
    std::optional<qint64> firstFrom(qint64 day)
    {
        constexpr int WindowDays = 366;
        for (;;) {
            if (day >= m_windowFirst && day <= m_windowLast) {
                const auto found = std::lower_bound(m_days.cbegin(), m_days.cend(), day);
                if (found != m_days.cend())
                    return *found;
                day = m_windowLast + 1;
            }
            if (day > m_lastDay || day < FirstSupportedDay)
                return std::nullopt;
            m_windowFirst = day;
            m_windowLast = std::min(day + WindowDays, m_lastDay);
            m_days.clear();
            m_filter.appendMatchingDays(int(m_windowFirst), int(m_windowLast), m_days);
        }
    }

private:
    RecurrenceExpansionDayFilter m_filter;
    qint64 m_lastDay;
    qint64 m_windowFirst = 1;
    qint64 m_windowLast = 0;
    std::vector<int> m_days;
};

// An hourly, minutely or secondly rule: each period an hour, minute or
// second from the start's, which the time parts of its size and larger and
// the day parts limit; the smaller time parts give its instants.
class ClockPeriods : public RuleInstants::Periods
{
public:
    ClockPeriods(const icalrecurrencetype &rule, const icaltimetype &start, qint64 untilSecond)
        : m_unit(rule.freq == ICAL_HOURLY_RECURRENCE ? 3600 : rule.freq == ICAL_MINUTELY_RECURRENCE ? 60 : 1)
        , m_step(m_unit * std::max<int>(rule.interval, 1))
        , m_first(floorDivide(wallSecond(start), m_unit) * m_unit)
        , m_untilSecond(untilSecond)
        , m_days(dayParts(rule), int(floorDivide(wallSecond(start), SecondsOfDay)),
                 floorDivide(untilSecond, SecondsOfDay))
        , m_bysetpos(listOf(rule.by_set_pos))
    {
        const auto allowed = [](auto &allows, const QList<int> &listed) {
            allows.fill(listed.isEmpty());
            for (const int value : listed)
                if (value >= 0 && value < int(allows.size()))
                    allows[size_t(value)] = true;
        };
        const QList<int> hours = listOf(rule.by_hour);
        const QList<int> minutes = listOf(rule.by_minute);
        const QList<int> seconds = listOf(rule.by_second);
        allowed(m_hours, hours);
        allowed(m_minutes, m_unit <= 60 ? minutes : QList<int>());
        allowed(m_seconds, m_unit == 1 ? seconds : QList<int>());
        const int startMinute = start.is_date ? 0 : start.minute;
        const int startSecond = start.is_date ? 0 : start.second;
        if (m_unit == 3600) {
            for (const int minute : timeValues(minutes, startMinute, 59))
                for (const int second : timeValues(seconds, startSecond, 59))
                    m_offsets.push_back(minute * 60 + second);
        } else if (m_unit == 60) {
            for (const int second : timeValues(seconds, startSecond, 59))
                m_offsets.push_back(second);
        } else {
            m_offsets.push_back(0);
        }
    }

    std::optional<qint64> next() override
    {
        for (;;) {
            if (m_given < m_instants.size())
                return m_instants[m_given++];
            if (!nextPeriod())
                return std::nullopt;
        }
    }

private:
    // Takes the next period that the limits let through; false past the last.
    bool nextPeriod()
    {
        for (;;) {
            const qint64 period = m_first + m_index * m_step;
            if (period > m_untilSecond || m_offsets.empty())
                return false;
            const qint64 day = floorDivide(period, SecondsOfDay);
            const qint64 secondOfDay = period - day * SecondsOfDay;
            if (const std::optional<qint64> passing = m_days.firstFrom(day); !passing) {
                return false;
            } else if (*passing != day) {
                moveTo(*passing * SecondsOfDay);
            } else if (!m_hours[size_t(secondOfDay / 3600)]) {
                moveTo(day * SecondsOfDay + (secondOfDay / 3600 + 1) * 3600);
            } else if (!m_minutes[size_t(secondOfDay / 60 % 60)]) {
                moveTo(day * SecondsOfDay + (secondOfDay / 60 + 1) * 60);
            } else if (!m_seconds[size_t(secondOfDay % 60)]) {
                ++m_index;
            } else {
                ++m_index;
                takeInstants(period);
                return true;
            }
        }
    }

    // To the first period that begins at `second` or later.
    void moveTo(qint64 second)
    {
        m_index = std::max(m_index + 1, (second - m_first + m_step - 1) / m_step);
    }

    void takeInstants(qint64 period)
    {
        m_instants.clear();
        m_given = 0;
        if (m_bysetpos.isEmpty()) {
            for (const int offset : m_offsets)
                m_instants.push_back(period + offset);
            return;
        }
        for (const qint64 position : keptPositions(m_bysetpos, qint64(m_offsets.size())))
            m_instants.push_back(period + m_offsets[size_t(position)]);
    }

    qint64 m_unit;
    qint64 m_step;
    qint64 m_first;
    qint64 m_untilSecond;
    MatchingDays m_days;
    QList<int> m_bysetpos;
    std::array<bool, 24> m_hours{};
    std::array<bool, 60> m_minutes{};
    std::array<bool, 60> m_seconds{};
    // Seconds into a period of its instants, ascending.
    std::vector<int> m_offsets;
    qint64 m_index = 0;
    std::vector<qint64> m_instants;
    size_t m_given = 0;
};

} // namespace

bool RuleInstants::refuses(const icalrecurrencetype &rule)
{
    // Faster than daily, every day part only limits: any of them together
    // mean the days all of them let through.
    return !isFasterThanDaily(rule.freq) && RecurrenceExpansion::refuses(dayParts(rule));
}

RuleInstants::RuleInstants(const icalrecurrencetype &rule, const icaltimetype &start)
    : m_start(start)
    , m_startSecond(wallSecond(start))
    , m_untilSecond(std::numeric_limits<qint64>::max())
{
    if (!icaltime_is_null_time(rule.until)) {
        icaltimetype until = rule.until;
        // An end in UTC is an instant: read in the start's own zone.
        if (until.zone && start.zone && until.zone != start.zone)
            until = icaltime_convert_to_zone(until, const_cast<icaltimezone *>(start.zone));
        m_untilSecond = wallSecond(until) + (until.is_date ? SecondsOfDay - 1 : 0);
    }
    if (rule.count > 0)
        m_countLeft = rule.count;
    if (rule.freq < ICAL_SECONDLY_RECURRENCE || rule.freq > ICAL_YEARLY_RECURRENCE)
        return;
    if (isFasterThanDaily(rule.freq))
        m_periods = std::make_unique<ClockPeriods>(rule, start, m_untilSecond);
    else
        m_periods = std::make_unique<DayPeriods>(rule, start, m_untilSecond);
}

RuleInstants::~RuleInstants() = default;

icaltimetype RuleInstants::next()
{
    while (m_periods && m_countLeft != 0) {
        const std::optional<qint64> instant = m_periods->next();
        if (!instant || *instant > m_untilSecond)
            break;
        if (*instant < m_startSecond)
            continue;
        const qint64 day = floorDivide(*instant, SecondsOfDay);
        // A date start gives each day once, however often the rule comes.
        if (m_start.is_date && day == m_lastGiven)
            continue;
        m_lastGiven = m_start.is_date ? day : *instant;
        if (m_countLeft > 0)
            --m_countLeft;
        const CivilDays::Civil civil = CivilDays::toCivil(day);
        const int secondOfDay = int(*instant - day * SecondsOfDay);
        icaltimetype given = m_start;
        given.year = civil.year;
        given.month = civil.month;
        given.day = civil.day;
        if (!m_start.is_date) {
            given.hour = secondOfDay / 3600;
            given.minute = secondOfDay / 60 % 60;
            given.second = secondOfDay % 60;
        }
        return given;
    }
    m_periods.reset();
    return icaltime_null_time();
}
