#pragma once

#include "platform/values/CalendarDate.h"

#include <QList>

#include <optional>

// The pages of a layout over a calendar's range, one per interval the range
// touches: a month (from its first day), a week (from Sunday, whatever day
// the calendar's grids start their weeks on) or a day. Page p starts on the
// p-th interval date, so every page below the count has a date and the count
// is the number of dates, also for a range that starts and ends inside a
// month or a week. Pure date arithmetic: the layout keeps the pages.
class LayoutIntervalDates
{
public:
    // No pages without both ends, for an end before the start's interval,
    // or for an interval other than monthly, weekly or daily.
    LayoutIntervalDates() = default;
    LayoutIntervalDates(int interval, const CalendarDate &start, const CalendarDate &end);

    // The first day of the month, the Sunday of the week, or the beginning
    // of the day that holds `date`; the date itself for another interval.
    static CalendarDate intervalStart(int interval, const CalendarDate &date);
    // The last day of the month, the Saturday of the week, or the day that
    // holds `date`, at the beginning of that day; the date itself for
    // another interval.
    static CalendarDate intervalEnd(int interval, const CalendarDate &date);

    int count() const { return m_count; }
    QList<CalendarDate> dates() const;
    // Null outside 0 ... count - 1.
    CalendarDate dateOfPage(int page) const;
    // The page whose interval holds `date`; -1 outside the range.
    int pageOfDate(const CalendarDate &date) const;

    // The page to show on `today`. Inside the range: the page holding it.
    // Outside a daily range: the first or the last page. Outside a monthly
    // or weekly range: none (stay) while `currentPage` is a page, else the
    // first page before the range and the last one after it. Page 0 while
    // there are no pages.
    std::optional<int> pageForToday(const CalendarDate &today, int currentPage) const;

private:
    // Intervals from the first page's to the one holding `date`; negative
    // before the range, count or more after it.
    int intervalsFromFirst(const CalendarDate &date) const;

    int m_interval = -1;
    CalendarDate m_first;
    int m_count = 0;
};
