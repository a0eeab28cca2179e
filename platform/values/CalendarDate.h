#pragma once

#include "platform/values/CivilDays.h"

#include <QMetaType>
#include <QString>
#include <QTimeZone>

#include <compare>

class QDateTime;
class QDebug;
class QVariant;

// A wall-clock date and time (year, month, day, hour, minute, second) that
// belongs to no time zone: a calendar printed for 1 March shows 1 March
// wherever it is opened, and an event at 09:00 stays at 09:00 when the
// computer travels.
//
// Held as a day number plus the second of the day, so copying, hashing and
// comparing are a couple of integer operations. Gregorian calendar, years
// 1 ... 9999 (the four digits of the storage strings). A default-constructed
// date is null: it stands for "no date", and every operation on it, or any
// result outside the supported years, answers a null date.
//
// Weekdays are 0 = Sunday ... 6 = Saturday everywhere, a week start day uses
// the same numbers; months are 1 ... 12.
class CalendarDate
{
public:
    static constexpr int SecondsPerDay = 86400;
    static constexpr int MinimumYear = 1;
    static constexpr int MaximumYear = 9999;

    CalendarDate() = default;
    // Null when a component is out of range (month 13, 30 February, hour 24, ...).
    CalendarDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Days counted from 1 January 1970 (negative before it).
    static CalendarDate fromDayNumber(int dayNumber, int secondOfDay = 0);

    bool isNull() const { return m_secondOfDay < 0; }
    int dayNumber() const { return m_dayNumber; }
    int secondOfDay() const { return isNull() ? 0 : m_secondOfDay; }

    // Components; 0 for a null date.
    int yearOfCommonEra() const;
    int monthOfYear() const;
    int dayOfMonth() const;
    int hourOfDay() const { return secondOfDay() / 3600; }
    int minuteOfHour() const { return secondOfDay() / 60 % 60; }
    int secondOfMinute() const { return secondOfDay() % 60; }
    int dayOfWeek() const;
    int dayOfYear() const;

    // Instants become calendar dates by the wall clock of a zone; an invalid
    // zone means the computer's own.
    static CalendarDate dateWithDate(const QDateTime &instant, const QTimeZone &zone = QTimeZone());
    // Replaces an instant held in *date by its calendar date and answers true;
    // false (and nothing changed) for a null pointer, an empty value or a value
    // that is already a calendar date.
    static bool makeCalendarDate(QVariant *date, const QTimeZone &zone = QTimeZone());

    // Documents written before dates were stored as strings hold instants;
    // these move such a date to a whole day: a start more than 12 hours into
    // its day belongs to the next day, an end more than 12 hours before the
    // end of its day to the previous one.
    CalendarDate legacyStartDay() const;
    CalendarDate legacyEndDay() const;

    // Storage strings, the only persistent forms: "%Y%m%d%H%M" (seconds are
    // not stored) and "%Y%m%d". Parsing answers null for a null or malformed
    // string.
    static CalendarDate dateWithNoTimeZoneString(const QString &string);
    QString descriptionNoTimeZone() const;
    static CalendarDate dateWithDateOnlyString(const QString &string);
    QString descriptionDateOnly() const;
    // year * 10000 + month * 100 + day: integer days compare in calendar order.
    int dateOnlyInt() const;
    static CalendarDate dateWithDateOnlyInt(int yyyymmdd);

    // Boundaries; the week ones keep the time of day, the month and year ones
    // are at 00:00.
    CalendarDate beginningOfDay() const;
    CalendarDate endOfDay() const;
    CalendarDate firstDayOfWeekWithWeekStartDay(int weekStartDay) const;
    CalendarDate lastDayOfWeekWithWeekStartDay(int weekStartDay) const;
    CalendarDate firstDayOfWeek() const { return firstDayOfWeekWithWeekStartDay(0); }
    CalendarDate lastDayOfWeek() const { return lastDayOfWeekWithWeekStartDay(0); }
    CalendarDate firstDayOfMonth() const;
    CalendarDate lastDayOfMonth() const;
    CalendarDate firstDayOfYear() const;
    CalendarDate lastDayOfYear() const;
    static CalendarDate firstDayOfYear(int year);
    static CalendarDate lastDayOfYear(int year);
    // 1 January of the year plus n - 1 days.
    static CalendarDate dateWithDay(int n, int year);

    // Counting. Years below 1 are never leap years; a month outside 1 ... 12
    // has 0 days.
    static int daysInYear(int year);
    static int daysInYearOfDate(const CalendarDate &date);
    static int daysInMonth(int month, int year);
    static int daysInMonthOfDate(const CalendarDate &date);
    // Week rows the month needs in a grid whose weeks start on weekStartDay.
    static int weeksInMonth(int month, int year, int weekStartDay = 0);
    static int weeksInMonthOfDate(const CalendarDate &date, int weekStartDay = 0);
    static int weeksInYear(int year);
    static int weeksInYearOfDate(const CalendarDate &date);

    // Calendar arithmetic; the time of day stays. Years and months are added
    // first and a day of the month the new month lacks carries over into the
    // next month (31 January + 1 month = 3 March, or 2 March in a leap year),
    // then the days and the time.
    CalendarDate dateByAddingComponents(int years, int months, int days,
                                        int hours = 0, int minutes = 0, int seconds = 0) const;
    CalendarDate dateByAddingOneDay() const { return dateByAddingDays(1); }
    CalendarDate dateBySubtractingOneDay() const { return dateByAddingDays(-1); }
    CalendarDate dateByAddingDays(int days) const;
    CalendarDate dateByAddingMonths(int months) const { return dateByAddingComponents(0, months, 0); }
    CalendarDate dateByAddingYears(int years) const { return dateByAddingComponents(years, 0, 0); }
    // The instant `seconds` later (earlier when negative); null past the
    // supported years.
    CalendarDate dateByAddingSeconds(qint64 seconds) const;
    // Seconds from `date` to this date; 0 when either is null.
    qint64 secondsSinceDate(const CalendarDate &date) const;
    // Whole units from `date` to this date, negative when this one is earlier.
    int daysSinceDate(const CalendarDate &date) const;
    int monthsSinceDate(const CalendarDate &date) const;
    int yearsSinceDate(const CalendarDate &date) const;
    // Position in a week starting on weekStartDay, 0 ... 6.
    int dayOfWeekWithWeekStartDay(int weekStartDay) const;

    // Whole-instant comparison is the operators below.
    std::strong_ordering compareIgnoringTime(const CalendarDate &other) const;
    bool isEqualToIgnoringTime(const CalendarDate &other) const { return compareIgnoringTime(other) == 0; }
    bool isGreaterThanIgnoringTime(const CalendarDate &other) const { return compareIgnoringTime(other) > 0; }
    bool isGreaterThanOrEqualToIgnoringTime(const CalendarDate &other) const { return compareIgnoringTime(other) >= 0; }
    bool isLessThanIgnoringTime(const CalendarDate &other) const { return compareIgnoringTime(other) < 0; }
    bool isLessThanOrEqualToIgnoringTime(const CalendarDate &other) const { return compareIgnoringTime(other) <= 0; }
    // The argument only when it is strictly earlier (later) by day; the
    // receiver on a tie.
    CalendarDate earlierDateIgnoringTime(const CalendarDate &other) const;
    CalendarDate laterDateIgnoringTime(const CalendarDate &other) const;
    std::strong_ordering compareIgnoringDate(const CalendarDate &other) const;
    bool isEqualToIgnoringDate(const CalendarDate &other) const { return compareIgnoringDate(other) == 0; }
    CalendarDate earlierTimeIgnoringDate(const CalendarDate &other) const;
    CalendarDate laterTimeIgnoringDate(const CalendarDate &other) const;

    // A null date is equal to another null date and earlier than every date.
    friend bool operator==(const CalendarDate &, const CalendarDate &) = default;
    friend std::strong_ordering operator<=>(const CalendarDate &a, const CalendarDate &b);

    // Weekday names: "sunday" or "su" ... "saturday" or "sa" in any case give
    // 0 ... 6, anything else -1; the other way round a null string for numbers
    // outside 0 ... 6.
    static int dayStringToInt(const QString &string);
    static QString intToDayString(int day);
    static QString intToICalDayString(int day);
    QString dayOfWeekName() const { return intToDayString(dayOfWeek()); }

    // Numbering for recurrence rules and date tokens; the reversed numbers
    // count from the end and are negative, -1 being the last.
    int weekDayOfMonth() const;
    int reversedDayOfMonth() const;
    int reversedWeekDayOfMonth() const;
    int weekDayOfYear() const;
    int reversedDayOfYear() const;
    int reversedWeekdayOfYear() const;
    int reversedMonthOfYear() const;
    // Week numbers as iCalendar counts them: week 1 is the first week starting
    // on weekStartDay with at least four days in the year; days before it are
    // in week 0 and late December keeps counting (52 or 53).
    int iCalendarWeekOfYearWithFirstDayOfWeek(int weekStartDay) const;
    // The week holding 31 December is -1.
    int iCalendarReversedWeekOfYearWithFirstDayOfWeek(int weekStartDay) const;
    // The given weekday in week k of the year, stepping whole weeks from the
    // first such weekday inside the year that is not in week 0 (a week 1 that
    // began in December is not stepped back into). k < 1 steps back from the
    // year's last such weekday, which k = -1 answers.
    static CalendarDate iCalendarDateWithDayOfWeek(int dayOfWeek, int week, int year, int weekStartDay);

    static bool isLeapYear(int year);

private:
    static constexpr qint64 FirstDayNumber = CivilDays::fromCivil(MinimumYear, 1, 1);
    static constexpr qint64 LastDayNumber = CivilDays::fromCivil(MaximumYear, 12, 31);

    CalendarDate(int dayNumber, int secondOfDay, bool) : m_dayNumber(dayNumber), m_secondOfDay(secondOfDay) {}
    static CalendarDate checked(qint64 dayNumber, int secondOfDay);
    static CalendarDate fromYearMonthDayNormalising(qint64 year, qint64 month, int day, int secondOfDay);
    template<typename Unit>
    int wholeUnitsSince(const CalendarDate &date, Unit add) const;

    qint32 m_dayNumber = 0;
    qint32 m_secondOfDay = -1;
};

// Making dates and taking them apart is inline: loops over days do little
// else, and a first use reaches no other code.

inline CalendarDate::CalendarDate(int year, int month, int day, int hour, int minute, int second)
{
    if (year < MinimumYear || year > MaximumYear || day < 1 || day > daysInMonth(month, year)
        || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return;
    m_dayNumber = qint32(CivilDays::fromCivil(year, month, day));
    m_secondOfDay = hour * 3600 + minute * 60 + second;
}

inline CalendarDate CalendarDate::fromDayNumber(int dayNumber, int secondOfDay)
{
    if (secondOfDay < 0 || secondOfDay >= SecondsPerDay)
        return {};
    return checked(dayNumber, secondOfDay);
}

inline CalendarDate CalendarDate::checked(qint64 dayNumber, int secondOfDay)
{
    if (dayNumber < FirstDayNumber || dayNumber > LastDayNumber)
        return {};
    return CalendarDate(int(dayNumber), secondOfDay, true);
}

inline int CalendarDate::yearOfCommonEra() const
{
    return isNull() ? 0 : CivilDays::toCivil(m_dayNumber).year;
}

inline int CalendarDate::monthOfYear() const
{
    return isNull() ? 0 : CivilDays::toCivil(m_dayNumber).month;
}

inline int CalendarDate::dayOfMonth() const
{
    return isNull() ? 0 : CivilDays::toCivil(m_dayNumber).day;
}

inline int CalendarDate::dayOfWeek() const
{
    // 1 January 1970 was a Thursday.
    return isNull() ? 0 : int(((qint64(m_dayNumber) + 4) % 7 + 7) % 7);
}

inline int CalendarDate::dayOfYear() const
{
    if (isNull())
        return 0;
    return int(m_dayNumber - CivilDays::fromCivil(yearOfCommonEra(), 1, 1)) + 1;
}

inline CalendarDate CalendarDate::beginningOfDay() const
{
    return isNull() ? CalendarDate() : fromDayNumber(m_dayNumber);
}

inline CalendarDate CalendarDate::firstDayOfYear(int year)
{
    return CalendarDate(year, 1, 1);
}

inline CalendarDate CalendarDate::lastDayOfYear(int year)
{
    return CalendarDate(year, 12, 31);
}

inline bool CalendarDate::isLeapYear(int year)
{
    return year >= 1 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0);
}

inline int CalendarDate::daysInYear(int year)
{
    return isLeapYear(year) ? 366 : 365;
}

inline int CalendarDate::daysInMonth(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    if (month == 2)
        return isLeapYear(year) ? 29 : 28;
    // 30 days in April, June, September and November, 31 in the others.
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

size_t qHash(const CalendarDate &date, size_t seed = 0) noexcept;
QDebug operator<<(QDebug debug, const CalendarDate &date);

Q_DECLARE_METATYPE(CalendarDate)
