#include "document/LayoutIntervalDates.h"

#include "model/CalendarLayoutServices.h"

#include <algorithm>

namespace {

constexpr int DaysPerWeek = 7;

bool isPageInterval(int interval)
{
    return interval == CalendarLayoutServices::Monthly || interval == CalendarLayoutServices::Weekly
        || interval == CalendarLayoutServices::Daily;
}

// Whole weeks, rounded down also before the first page.
int weeksBetween(const CalendarDate &first, const CalendarDate &weekStart)
{
    const int days = weekStart.daysSinceDate(first);
    return days >= 0 ? days / DaysPerWeek : -((-days + DaysPerWeek - 1) / DaysPerWeek);
}

} // namespace

LayoutIntervalDates::LayoutIntervalDates(int interval, const CalendarDate &start, const CalendarDate &end)
    : m_interval(interval)
    , m_first(isPageInterval(interval) ? intervalStart(interval, start) : CalendarDate())
{
    if (m_first.isNull() || end.isNull() || end.isLessThanIgnoringTime(m_first))
        return;
    m_count = intervalsFromFirst(end) + 1;
}

CalendarDate LayoutIntervalDates::intervalStart(int interval, const CalendarDate &date)
{
    switch (interval) {
    case CalendarLayoutServices::Monthly:
        return date.firstDayOfMonth();
    case CalendarLayoutServices::Weekly:
        return date.firstDayOfWeek().beginningOfDay();
    case CalendarLayoutServices::Daily:
        return date.beginningOfDay();
    default:
        return date;
    }
}

CalendarDate LayoutIntervalDates::intervalEnd(int interval, const CalendarDate &date)
{
    switch (interval) {
    case CalendarLayoutServices::Monthly:
        return date.lastDayOfMonth().beginningOfDay();
    case CalendarLayoutServices::Weekly:
        return intervalStart(interval, date).dateByAddingDays(DaysPerWeek - 1);
    case CalendarLayoutServices::Daily:
        return date.beginningOfDay();
    default:
        return date;
    }
}

int LayoutIntervalDates::intervalsFromFirst(const CalendarDate &date) const
{
    const CalendarDate start = intervalStart(m_interval, date);
    switch (m_interval) {
    case CalendarLayoutServices::Monthly:
        return (start.yearOfCommonEra() - m_first.yearOfCommonEra()) * 12 + start.monthOfYear()
            - m_first.monthOfYear();
    case CalendarLayoutServices::Weekly:
        return weeksBetween(m_first, start);
    default:
        return start.daysSinceDate(m_first);
    }
}

QList<CalendarDate> LayoutIntervalDates::dates() const
{
    QList<CalendarDate> dates;
    dates.reserve(m_count);
    for (int page = 0; page < m_count; ++page)
        dates.append(dateOfPage(page));
    return dates;
}

CalendarDate LayoutIntervalDates::dateOfPage(int page) const
{
    if (page < 0 || page >= m_count)
        return {};
    switch (m_interval) {
    case CalendarLayoutServices::Monthly:
        return m_first.dateByAddingMonths(page);
    case CalendarLayoutServices::Weekly:
        return m_first.dateByAddingDays(DaysPerWeek * page);
    default:
        return m_first.dateByAddingDays(page);
    }
}

int LayoutIntervalDates::pageOfDate(const CalendarDate &date) const
{
    if (m_count == 0 || date.isNull())
        return -1;
    const int page = intervalsFromFirst(date);
    return page >= 0 && page < m_count ? page : -1;
}

std::optional<int> LayoutIntervalDates::pageForToday(const CalendarDate &today, int currentPage) const
{
    if (m_count == 0 || today.isNull())
        return 0;
    const int page = intervalsFromFirst(today);
    if (page >= 0 && page < m_count)
        return page;
    if (m_interval == CalendarLayoutServices::Daily)
        return std::clamp(page, 0, m_count - 1);
    if (currentPage >= 0 && currentPage < m_count)
        return std::nullopt;
    return page < 0 ? 0 : m_count - 1;
}
