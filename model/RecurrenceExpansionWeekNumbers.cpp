#include "model/RecurrenceExpansionWeekNumbers.h"

#include "platform/values/CalendarDate.h"

#include <algorithm>

namespace {

// The week start on or before a day, from its weekday.
int weekStartOnOrBefore(int dayNumber, int weekday, int weekStartDay)
{
    return dayNumber - (weekday - weekStartDay + 7) % 7;
}

} // namespace

int RecurrenceExpansionWeekNumbers::numberingOf(int dayNumber, int year)
{
    if (year != m_year)
        computeWeekStarts(year);
    return dayNumber < m_firstWeekStarts[1] ? 0 : dayNumber < m_firstWeekStarts[2] ? 1 : 2;
}

int RecurrenceExpansionWeekNumbers::daysToWeekNumbered(const QList<int> &numbers, int dayNumber, int year)
{
    const int numbering = numberingOf(dayNumber, year);
    const int *starts = m_firstWeekStarts;
    const int number = (dayNumber - starts[numbering]) / 7 + 1;
    const int weeksInYear = (starts[numbering + 1] - starts[numbering]) / 7;
    int next = weeksInYear + 1;
    for (const int value : numbers) {
        // A number from the end as the week's number from the start; 0 is none.
        const int forward = value > 0 ? value : value < 0 ? weeksInYear + 1 + value : 0;
        if (forward == number)
            return 0;
        if (forward > number && forward <= weeksInYear)
            next = std::min(next, forward);
    }
    // At least the next day: in a year dates cannot name the week starts are
    // not real, and the walk goes on a day at a time.
    return std::max(1, starts[numbering] + 7 * (next - 1) - dayNumber);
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
