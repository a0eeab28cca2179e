#include "model/RecurrenceExpansionWeekNumbers.h"

#include "platform/values/CalendarDate.h"

namespace {

// The week start on or before a day, from its weekday.
int weekStartOnOrBefore(int dayNumber, int weekday, int weekStartDay)
{
    return dayNumber - (weekday - weekStartDay + 7) % 7;
}

} // namespace

RecurrenceExpansionWeekNumbers::Week RecurrenceExpansionWeekNumbers::weekOf(int dayNumber, int year)
{
    if (year != m_year)
        computeWeekStarts(year);
    const int *starts = m_firstWeekStarts;
    // Which year's numbering the day's week belongs to: 0 the year before,
    // 1 its own, 2 the next.
    const int numbering = dayNumber < starts[1] ? 0 : dayNumber < starts[2] ? 1 : 2;
    const int number = (dayNumber - starts[numbering]) / 7 + 1;
    const int weeksInYear = (starts[numbering + 1] - starts[numbering]) / 7;
    return {number, number - weeksInYear - 1};
}

void RecurrenceExpansionWeekNumbers::computeWeekStarts(int year)
{
    m_year = year;
    // Week 1 is the week holding 4 January. Years next to the supported ones
    // are reached by counting days, as dates cannot name them.
    const CalendarDate fourthOfJanuary(year, 1, 4);
    const int fourth = fourthOfJanuary.isNull() ? 0 : fourthOfJanuary.dayNumber();
    const int weekday = fourthOfJanuary.isNull() ? 0 : fourthOfJanuary.dayOfWeek();
    const int fourths[4] = {fourth - CalendarDate::daysInYear(year - 1), fourth,
                            fourth + CalendarDate::daysInYear(year),
                            fourth + CalendarDate::daysInYear(year) + CalendarDate::daysInYear(year + 1)};
    for (int i = 0; i < 4; ++i) {
        const int shift = fourths[i] - fourth;
        const int weekdayThere = ((weekday + shift) % 7 + 7) % 7;
        m_firstWeekStarts[i] = weekStartOnOrBefore(fourths[i], weekdayThere, m_weekStartDay);
    }
}
