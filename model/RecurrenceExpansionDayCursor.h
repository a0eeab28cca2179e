#pragma once

#include "platform/values/CalendarDate.h"

// Walks the calendar one day at a time keeping every field the rule parts
// test, so that testing a day needs no calendar conversion. It walks on past
// the last supported day if asked to; such days are never answered as dates.
struct RecurrenceExpansionDayCursor
{
    // From a day within the supported years, taken apart once.
    explicit RecurrenceExpansionDayCursor(int first)
        : RecurrenceExpansionDayCursor(first, CivilDays::toCivil(first))
    {
    }

    void advance()
    {
        ++dayNumber;
        weekday = weekday == 6 ? 0 : weekday + 1;
        ++dayOfYear;
        if (++day <= daysInMonth)
            return;
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
            dayOfYear = 1;
            daysInYear = CalendarDate::daysInYear(year);
        }
        daysInMonth = CalendarDate::daysInMonth(month, year);
    }

    void moveToLastDayOfMonth()
    {
        const int skipped = daysInMonth - day;
        dayNumber += skipped;
        dayOfYear += skipped;
        weekday = (weekday + skipped) % 7;
        day = daysInMonth;
    }

    void skipDays(int skipped)
    {
        dayNumber += skipped;
        weekday = (weekday + skipped) % 7;
        dayOfYear += skipped;
        day += skipped;
        while (day > daysInMonth) {
            day -= daysInMonth;
            // In January the day counts from the year's first, as the day of the year does.
            if (++month > 12) {
                month = 1;
                ++year;
                dayOfYear = day;
                daysInYear = CalendarDate::daysInYear(year);
            }
            daysInMonth = CalendarDate::daysInMonth(month, year);
        }
    }

    int reversedDayOfYear() const { return dayOfYear - daysInYear - 1; }
    int weekDayOfMonth() const { return (day + 6) / 7; }
    int reversedWeekDayOfMonth() const { return -((daysInMonth - day) / 7 + 1); }
    int weekDayOfYear() const { return (dayOfYear + 6) / 7; }
    int reversedWeekdayOfYear() const { return -((daysInYear - dayOfYear) / 7 + 1); }

private:
    RecurrenceExpansionDayCursor(int first, CivilDays::Civil civil)
        : dayNumber(first)
        , year(civil.year)
        , month(civil.month)
        , day(civil.day)
        , weekday(CalendarDate::fromDayNumber(first).dayOfWeek())
        , dayOfYear(int(first - CivilDays::fromCivil(civil.year, 1, 1)) + 1)
        , daysInMonth(CalendarDate::daysInMonth(month, year))
        , daysInYear(CalendarDate::daysInYear(year))
    {
    }

public:
    int dayNumber;
    int year;
    int month;
    int day;
    int weekday;
    int dayOfYear;
    int daysInMonth;
    int daysInYear;
};
