#include "exchange/calendars/OwnDaysCheck.h"

#include "exchange/calendars/BoundedRecurrence.h"
#include "exchange/calendars/ComputerWallClock.h"
#include "exchange/calendars/ICalendarTimes.h"

#include <algorithm>
#include <vector>

namespace {

constexpr qint64 SecondsInADay = 24 * 60 * 60;
// More than any zone's clock is ahead of UTC or behind it.
constexpr qint64 WidestOffset = 2 * SecondsInADay;

qint64 secondsAsIfUtc(const CalendarDate &date)
{
    return qint64(date.dayNumber()) * SecondsInADay + date.secondOfDay();
}

// The day since 1970 that `seconds` since then fall on.
qint64 dayOfSeconds(qint64 seconds)
{
    return seconds >= 0 ? seconds / SecondsInADay : -((-seconds + SecondsInADay - 1) / SecondsInADay);
}

// A rule that repeats by whole days or weeks alone gives days the same
// number of days apart wherever they are told, so a series moved a day
// here still falls on its days.
bool repeatsByWholeDays(const icalrecurrencetype &rule)
{
    return (rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE) && !hasRuleList(rule.by_day) &&
           !hasRuleList(rule.by_month_day) && !hasRuleList(rule.by_year_day) && !hasRuleList(rule.by_week_no) &&
           !hasRuleList(rule.by_month) && !hasRuleList(rule.by_set_pos);
}

// How many days a counted rule's occurrences may reach past its start:
// exactly for one that steps by whole days or weeks, else as if they came
// no closer than one in eight of its periods (29 February comes every
// fourth year, every eighth across a century). None for a rule without a
// count, or past `most`.
std::optional<qint64> countedDays(const icalrecurrencetype &rule, qint64 most)
{
    if (rule.count <= 0)
        return std::nullopt;
    const qint64 periodDays = rule.freq == ICAL_DAILY_RECURRENCE    ? 1
                              : rule.freq == ICAL_WEEKLY_RECURRENCE  ? 7
                              : rule.freq == ICAL_MONTHLY_RECURRENCE ? 31
                                                                     : 366;
    const qint64 periods = repeatsByWholeDays(rule) ? rule.count - 1 : qint64(rule.count) * 8;
    const qint64 days = periods * std::max<qint64>(rule.interval, 1) * periodDays;
    return days <= most ? std::optional<qint64>(days) : std::nullopt;
}

} // namespace

OwnDaysCheck::OwnDaysCheck(const TimeReader &times, const CalendarDate &first, const CalendarDate &last)
    : m_times(times)
    , m_from(secondsAsIfUtc(first.beginningOfDay()) - WidestOffset)
    , m_until(secondsAsIfUtc(last.endOfDay()) + WidestOffset)
    , m_here(times.clock().offsets(m_from, m_until))
    , m_utc(ZoneOffsets::fixed(0, m_from))
{
}

bool OwnDaysCheck::fallsOnItsOwnDays(icalcomponent *series) const
{
    icalproperty *startProperty = icalcomponent_get_first_property(series, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = startAsWritten(series);
    if (start.is_date || (!icaltime_is_utc(start) && !zoneNameOf(startProperty)))
        return true;
    const CalendarDate wall = wallClockDate(start);
    const int moved = m_times.date(startProperty, start).beginningOfDay().daysSinceDate(wall.beginningOfDay());
    const icalrecurrencetype rule = icalproperty_get_rrule(icalcomponent_get_first_property(series, ICAL_RRULE_PROPERTY));
    if (moved != 0 && !repeatsByWholeDays(rule))
        return false;
    const std::optional<ZoneOffsets> &offsets = zoneOffsets(startProperty, start);
    // A zone known to neither the calendar nor the system: its times are
    // kept as written, on their own days.
    if (!offsets)
        return true;
    if (!m_here)
        return false;
    // The instants its occurrences may be at here.
    const qint64 from = std::max(m_from, secondsAsIfUtc(wall) - WidestOffset);
    qint64 until = m_until;
    if (!icaltime_is_null_time(rule.until))
        until = std::min(until, secondsAsIfUtc(wallClockDate(rule.until)) + WidestOffset);
    if (const std::optional<qint64> days = countedDays(rule, (m_until - from) / SecondsInADay))
        until = std::min(until, secondsAsIfUtc(wall) + *days * SecondsInADay + WidestOffset);
    return from >= until || (keepsItsMove(*offsets, wall.secondOfDay(), moved, from, until) &&
                             keepsItsMoveAroundChanges(*offsets, series, moved, from, until));
}

bool OwnDaysCheck::keepsItsMove(const ZoneOffsets &offsets, int timeOfDay, int moved, qint64 from,
                                qint64 until) const
{
    // The difference of the two offsets changes only where one of them does.
    std::vector<qint64> changes{from};
    for (const ZoneOffsets *zone : {&offsets, &*m_here})
        for (const ZoneOffsets::Change &change : zone->changes())
            if (change.at > from && change.at < until)
                changes.push_back(change.at);
    return std::all_of(changes.cbegin(), changes.cend(), [&](qint64 at) {
        return dayOfSeconds(timeOfDay + m_here->offsetAt(at) - offsets.offsetAt(at)) == moved;
    });
}

bool OwnDaysCheck::keepsItsMoveAroundChanges(const ZoneOffsets &offsets, icalcomponent *series, int moved,
                                             qint64 from, qint64 until) const
{
    icalproperty *startProperty = icalcomponent_get_first_property(series, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = startAsWritten(series);
    const int startDay = wallClockDate(start).dayNumber();
    const std::vector<ZoneOffsets::Change> &changes = offsets.changes();
    for (size_t index = 1; index < changes.size(); ++index) {
        const ZoneOffsets::Change &change = changes[index];
        if (change.at <= from || change.at >= until)
            continue;
        const int before = changes[index - 1].offset;
        // Each day of the zone's wall clock the change is on, and the days
        // either side.
        const qint64 firstDay = std::max<qint64>(dayOfSeconds(change.at + std::min(before, change.offset)) - 1, startDay);
        const qint64 lastDay = dayOfSeconds(change.at + std::max(before, change.offset)) + 1;
        for (qint64 day = firstDay; day <= lastDay; ++day) {
            const CalendarDate date = CalendarDate::fromDayNumber(int(day));
            icaltimetype occurrence = start;
            occurrence.year = date.yearOfCommonEra();
            occurrence.month = date.monthOfYear();
            occurrence.day = date.dayOfMonth();
            if (date.isNull() || m_times.date(startProperty, occurrence).dayNumber() - day != moved)
                return false;
        }
    }
    return true;
}

const std::optional<ZoneOffsets> &OwnDaysCheck::zoneOffsets(icalproperty *startProperty,
                                                            const icaltimetype &start) const
{
    if (icaltime_is_utc(start))
        return m_utc;
    const QByteArray name(zoneNameOf(startProperty));
    auto known = m_zones.constFind(name);
    if (known == m_zones.cend())
        known = m_zones.insert(name, m_times.offsetsOf(name.constData(), m_from, m_until));
    return *known;
}
