#pragma once

#include <QtGlobal>

// Gregorian years, months and days as day numbers counted from 1 January
// 1970, and back. The conversions shift the year to start in March, so the
// leap day is the last day of a shifted year, and work in 400-year eras of
// 146097 days, which repeat exactly. Worked out where they are used, with no
// call and no table: dates are taken apart in every loop over days.
namespace CivilDays {

struct Civil
{
    int year;
    int month;
    int day;
};

constexpr qint64 fromCivil(qint64 year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 shiftedMonth = month > 2 ? month - 3 : month + 9;
    const qint64 dayOfShiftedYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfShiftedYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr Civil toCivil(qint64 dayNumber)
{
    dayNumber += 719468;
    const qint64 era = (dayNumber >= 0 ? dayNumber : dayNumber - 146096) / 146097;
    const qint64 dayOfEra = dayNumber - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfShiftedYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfShiftedYear + 2) / 153;
    const int day = int(dayOfShiftedYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

static_assert(fromCivil(1970, 1, 1) == 0);
static_assert(toCivil(fromCivil(2000, 2, 29)).day == 29);

} // namespace CivilDays
