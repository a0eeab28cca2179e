#pragma once

#include <QList>

// Week numbers for BYWEEKNO as iCalendar counts them. Weeks begin on the
// rule's week start day; week 1 of a year is the first week with at least four
// of its days in that year. A week belongs wholly to one year's numbering, so
// early January days may be in the previous year's last week (52 or 53) and
// late December days in the next year's week 1; the numbers counted from the
// end (-1 the last week) are those of the year the week belongs to.
class RecurrenceExpansionWeekNumbers
{
public:
    explicit RecurrenceExpansionWeekNumbers(int weekStartDay) : m_weekStartDay(weekStartDay) {}

    // The days from a day to the first of the next week whose number is one
    // of `numbers`, or else of the next numbering's week 1; 0 when the day's
    // own week is one of them. The day is given by its day number and its
    // calendar year; days of one year reuse the year's week starts.
    int daysToWeekNumbered(const QList<int> &numbers, int dayNumber, int year);

private:
    // Which year's numbering the day's week belongs to: 0 the year before,
    // 1 its own, 2 the next.
    int numberingOf(int dayNumber, int year);
    void computeWeekStarts(int year);

    int m_weekStartDay;
    int m_year = 0;
    // Day numbers of the first day of week 1 of the year before, the year
    // itself, and the two after it.
    int m_firstWeekStarts[4] = {};
};
