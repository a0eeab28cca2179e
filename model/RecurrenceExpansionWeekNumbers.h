#pragma once

// Week numbers for BYWEEKNO as iCalendar counts them. Weeks begin on the
// rule's week start day; week 1 of a year is the first week with at least four
// of its days in that year. A week belongs wholly to one year's numbering, so
// early January days may be in the previous year's last week (52 or 53) and
// late December days in the next year's week 1; the numbers counted from the
// end (-1 the last week) are those of the year the week belongs to.
class RecurrenceExpansionWeekNumbers
{
public:
    struct Week
    {
        int number;
        int reversed;
    };

    explicit RecurrenceExpansionWeekNumbers(int weekStartDay) : m_weekStartDay(weekStartDay) {}

    // The day is given by its day number and its calendar year; consecutive
    // days of one year reuse the year's week starts.
    Week weekOf(int dayNumber, int year);

private:
    void computeWeekStarts(int year);

    int m_weekStartDay;
    int m_year = 0;
    // Day numbers of the first day of week 1 of the year before, the year
    // itself, and the two after it.
    int m_firstWeekStarts[4] = {};
};
