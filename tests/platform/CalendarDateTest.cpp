#include "platform/values/CalendarDate.h"

#include "support/CalendarDatePrinting.h"

#include <QDateTime>
#include <QSet>
#include <QVariant>
#include <gtest/gtest.h>

#include <limits>

namespace {

CalendarDate day(int yyyymmdd, int hour = 0, int minute = 0, int second = 0)
{
    return CalendarDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, hour, minute, second);
}

} // namespace

TEST(CalendarDate, ComponentsAgreeWithDayNumbersOverCenturies)
{
    // Walks every day from 1600 to 2400 and checks that the components step
    // the way a calendar does, and that they convert back to the same day.
    CalendarDate previous(1599, 12, 31);
    for (CalendarDate date(1600, 1, 1); date.yearOfCommonEra() <= 2400; date = date.dateByAddingOneDay()) {
        ASSERT_EQ(date.dayNumber(), previous.dayNumber() + 1);
        ASSERT_EQ(date.dayOfWeek(), (previous.dayOfWeek() + 1) % 7);
        if (date.dayOfMonth() == 1) {
            ASSERT_EQ(previous.dayOfMonth(), CalendarDate::daysInMonthOfDate(previous));
            ASSERT_EQ(date.monthOfYear(), previous.monthOfYear() % 12 + 1);
        } else {
            ASSERT_EQ(date.dayOfMonth(), previous.dayOfMonth() + 1);
        }
        ASSERT_EQ(date.dayOfYear(), date.monthOfYear() == 1 && date.dayOfMonth() == 1 ? 1 : previous.dayOfYear() + 1);
        ASSERT_EQ(CalendarDate(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth()), date);
        previous = date;
    }
    EXPECT_EQ(CalendarDate(1970, 1, 1).dayNumber(), 0);
    EXPECT_EQ(CalendarDate(2007, 3, 18).dayOfWeek(), 0);
}

TEST(CalendarDate, RejectsComponentsOutsideTheCalendarAndSupportedYears)
{
    EXPECT_TRUE(CalendarDate().isNull());
    EXPECT_TRUE(CalendarDate(2007, 2, 29).isNull());
    EXPECT_TRUE(CalendarDate(2007, 13, 1).isNull());
    EXPECT_TRUE(CalendarDate(2007, 1, 1, 24).isNull());
    EXPECT_TRUE(CalendarDate(0, 1, 1).isNull());
    EXPECT_TRUE(CalendarDate(10000, 1, 1).isNull());
    EXPECT_TRUE(CalendarDate(9999, 12, 31).dateByAddingOneDay().isNull());
    EXPECT_TRUE(CalendarDate(1, 1, 1).dateByAddingYears(-1).isNull());
    EXPECT_TRUE(CalendarDate().dateByAddingDays(1).isNull());
    EXPECT_FALSE(CalendarDate(2004, 2, 29).isNull());
}

TEST(CalendarDate, CountsDaysAndWeeksOfMonthsAndYears)
{
    EXPECT_EQ(CalendarDate::daysInMonth(2, 1900), 28);
    EXPECT_EQ(CalendarDate::daysInMonth(2, 2000), 29);
    EXPECT_EQ(CalendarDate::daysInMonth(2, 2004), 29);
    EXPECT_EQ(CalendarDate::daysInMonth(13, 2007), 0);
    EXPECT_EQ(CalendarDate::daysInMonth(0, 2007), 0);
    EXPECT_EQ(CalendarDate::daysInMonth(2, 0), 28);
    EXPECT_EQ(CalendarDate::daysInYear(0), 365);
    EXPECT_EQ(CalendarDate::daysInYear(-4), 365);
    EXPECT_EQ(CalendarDate::daysInYear(1900), 365);
    EXPECT_EQ(CalendarDate::daysInYear(2000), 366);
    EXPECT_EQ(CalendarDate::daysInYearOfDate(day(20040615)), 366);

    // September 2007 starts on a Saturday and has 30 days.
    EXPECT_EQ(CalendarDate::weeksInMonth(9, 2007), 6);
    EXPECT_EQ(CalendarDate::weeksInMonth(9, 2007, 6), 5);
    EXPECT_EQ(CalendarDate::weeksInMonthOfDate(day(20070915), 6), 5);
    // February 2009 starts on a Sunday: exactly four rows.
    EXPECT_EQ(CalendarDate::weeksInMonth(2, 2009), 4);
    EXPECT_EQ(CalendarDate::weeksInMonth(13, 2009), 0);
    // 2007 starts on a Monday: 365 + 1 days need 53 rows; leap year 2000
    // starts on a Saturday: 366 + 6 days need 54.
    EXPECT_EQ(CalendarDate::weeksInYear(2007), 53);
    EXPECT_EQ(CalendarDate::weeksInYear(2000), 54);
    EXPECT_EQ(CalendarDate::weeksInYearOfDate(day(20000701)), 54);
}

TEST(CalendarDate, StorageStringsRoundTripWithoutSeconds)
{
    const CalendarDate date = day(20070315, 9, 30, 45);
    EXPECT_EQ(date.descriptionNoTimeZone(), "200703150930");
    EXPECT_EQ(CalendarDate::dateWithNoTimeZoneString(date.descriptionNoTimeZone()), day(20070315, 9, 30));
    EXPECT_EQ(date.descriptionDateOnly(), "20070315");
    EXPECT_EQ(CalendarDate::dateWithDateOnlyString("20070315"), day(20070315));
    EXPECT_EQ(day(20070315).descriptionNoTimeZone(), "200703150000");
    EXPECT_EQ(CalendarDate(5, 1, 2).descriptionDateOnly(), "00050102");
    EXPECT_EQ(date.dateOnlyInt(), 20070315);
    EXPECT_EQ(CalendarDate::dateWithDateOnlyInt(20070315), day(20070315));
    EXPECT_LT(day(20061231).dateOnlyInt(), day(20070101).dateOnlyInt());
    EXPECT_TRUE(CalendarDate().descriptionNoTimeZone().isNull());
}

TEST(CalendarDate, MalformedStorageStringsGiveNull)
{
    for (const QString &text : {QString(), QString(""), QString("2007031"), QString("200703150"),
                                QString("20071315"), QString("20070230"), QString("2007-3-15"),
                                QString("abcdefgh"), QString("00000101"), QString("+2007031")}) {
        EXPECT_TRUE(CalendarDate::dateWithDateOnlyString(text).isNull()) << text.toStdString();
    }
    for (const QString &text : {QString(), QString("20070315"), QString("2007031509301"),
                                QString("200703152400"), QString("200703150960"), QString("20070315 930"),
                                QString("200702300930")}) {
        EXPECT_TRUE(CalendarDate::dateWithNoTimeZoneString(text).isNull()) << text.toStdString();
    }
    EXPECT_TRUE(CalendarDate::dateWithDateOnlyInt(20070229).isNull());
    EXPECT_TRUE(CalendarDate::dateWithDateOnlyInt(-20070101).isNull());
}

TEST(CalendarDate, DayWeekMonthAndYearBoundaries)
{
    const CalendarDate sunday = day(20070318, 14);
    EXPECT_EQ(sunday.firstDayOfWeekWithWeekStartDay(1), day(20070312, 14));
    EXPECT_EQ(sunday.lastDayOfWeekWithWeekStartDay(1), day(20070318, 14));
    EXPECT_EQ(sunday.firstDayOfWeek(), sunday);
    EXPECT_EQ(sunday.lastDayOfWeek(), day(20070324, 14));
    EXPECT_EQ(day(20070317).firstDayOfWeekWithWeekStartDay(6), day(20070317));
    EXPECT_EQ(day(20070316).firstDayOfWeekWithWeekStartDay(6), day(20070310));

    EXPECT_EQ(sunday.beginningOfDay(), day(20070318));
    EXPECT_EQ(sunday.endOfDay(), day(20070318, 23, 59, 59));
    EXPECT_EQ(sunday.firstDayOfMonth(), day(20070301));
    EXPECT_EQ(day(20040210, 8).lastDayOfMonth(), day(20040229));
    EXPECT_EQ(day(20071205, 8).lastDayOfMonth(), day(20071231));
    EXPECT_EQ(sunday.firstDayOfYear(), day(20070101));
    EXPECT_EQ(sunday.lastDayOfYear(), day(20071231));
    EXPECT_EQ(CalendarDate::firstDayOfYear(2008), day(20080101));
    EXPECT_EQ(CalendarDate::lastDayOfYear(2008), day(20081231));
    EXPECT_EQ(CalendarDate::dateWithDay(60, 2008), day(20080229));
    EXPECT_EQ(CalendarDate::dateWithDay(60, 2007), day(20070301));
    EXPECT_EQ(CalendarDate::dateWithDay(1, 2007), day(20070101));
}

TEST(CalendarDate, AddsUnitsKeepingTheTimeOfDayAndCarryingMissingMonthDays)
{
    struct Case
    {
        CalendarDate from;
        int years, months, days, hours;
        CalendarDate expected;
    };
    const Case cases[] = {
        {day(20070131, 10), 0, 1, 0, 0, day(20070303, 10)},
        {day(20080131, 10), 0, 1, 0, 0, day(20080302, 10)},
        {day(20080229), 1, 0, 0, 0, day(20090301)},
        {day(20080229), 4, 0, 0, 0, day(20120229)},
        {day(20070115), 0, -1, 0, 0, day(20061215)},
        {day(20071115), 0, 14, 0, 0, day(20090115)},
        {day(20071231, 23), 0, 0, 1, 0, day(20080101, 23)},
        {day(20070301), 0, 0, -1, 0, day(20070228)},
        {day(20071231, 23), 0, 0, 0, 2, day(20080101, 1)},
        {day(20070101, 1), 0, 0, 0, -2, day(20061231, 23)},
        {day(20070131), 0, 1, -3, 0, day(20070228)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.from.dateByAddingComponents(c.years, c.months, c.days, c.hours), c.expected)
            << c.from.descriptionNoTimeZone().toStdString();
    EXPECT_EQ(day(20070228).dateByAddingOneDay(), day(20070301));
    EXPECT_EQ(day(20080301).dateBySubtractingOneDay(), day(20080229));
    EXPECT_EQ(day(20070315, 9).dateByAddingMonths(-3), day(20061215, 9));
    EXPECT_EQ(day(20070315, 9).dateByAddingYears(-7), day(20000315, 9));

    // Seconds carry over days either way, and back to where they began.
    const CalendarDate late(2007, 12, 31, 23, 30, 15);
    for (const qint64 seconds : {qint64(0), qint64(1800), qint64(-86400 * 3 - 7), qint64(86400) * 400 + 59}) {
        const CalendarDate moved = late.dateByAddingSeconds(seconds);
        EXPECT_EQ(moved.secondsSinceDate(late), seconds) << seconds;
        EXPECT_EQ(moved.dateByAddingSeconds(-seconds), late) << seconds;
    }
    EXPECT_EQ(late.dateByAddingSeconds(1800), CalendarDate(2008, 1, 1, 0, 0, 15));
    EXPECT_TRUE(late.dateByAddingSeconds(std::numeric_limits<qint64>::max()).isNull());
    EXPECT_TRUE(CalendarDate().dateByAddingSeconds(60).isNull());
    EXPECT_EQ(late.secondsSinceDate(CalendarDate()), 0);
}

TEST(CalendarDate, CountsWholeUnitsBetweenDates)
{
    struct Case
    {
        CalendarDate to, from;
        int days, months, years;
    };
    const Case cases[] = {
        {day(20070316), day(20070315), 1, 0, 0},
        {day(20070316, 11), day(20070315, 12), 0, 0, 0},
        {day(20070315, 12), day(20070316, 11), 0, 0, 0},
        {day(20070315), day(20070316), -1, 0, 0},
        {day(20080315), day(20070315), 366, 12, 1},
        {day(20080314), day(20070315), 365, 11, 0},
        {day(20070228), day(20070131), 28, 0, 0},
        {day(20070303), day(20070131), 31, 1, 0},
        {day(20070115), day(20080215), -396, -13, -1},
        {day(20090228), day(20080229), 365, 11, 0},
        {day(20090301), day(20080229), 366, 12, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to.descriptionDateOnly().toStdString() + " since " + c.from.descriptionDateOnly().toStdString());
        EXPECT_EQ(c.to.daysSinceDate(c.from), c.days);
        EXPECT_EQ(c.to.monthsSinceDate(c.from), c.months);
        EXPECT_EQ(c.to.yearsSinceDate(c.from), c.years);
    }
}

TEST(CalendarDate, ComparesByInstantByDayAndByTimeOfDay)
{
    const CalendarDate morning = day(20070315, 9);
    const CalendarDate evening = day(20070315, 21);
    const CalendarDate nextMorning = day(20070316, 8);

    EXPECT_LT(morning, evening);
    EXPECT_LT(evening, nextMorning);
    EXPECT_TRUE(morning.isEqualToIgnoringTime(evening));
    EXPECT_TRUE(evening.isLessThanIgnoringTime(nextMorning));
    EXPECT_TRUE(nextMorning.isGreaterThanIgnoringTime(evening));
    EXPECT_TRUE(morning.isGreaterThanOrEqualToIgnoringTime(evening));
    EXPECT_TRUE(evening.isLessThanOrEqualToIgnoringTime(morning));
    EXPECT_EQ(evening.earlierDateIgnoringTime(morning), evening);
    EXPECT_EQ(morning.laterDateIgnoringTime(evening), morning);
    EXPECT_EQ(nextMorning.earlierDateIgnoringTime(evening), evening);
    EXPECT_EQ(evening.laterDateIgnoringTime(nextMorning), nextMorning);

    EXPECT_TRUE(nextMorning.compareIgnoringDate(morning) < 0);
    EXPECT_TRUE(day(20010101, 9).isEqualToIgnoringDate(morning));
    EXPECT_EQ(morning.earlierTimeIgnoringDate(nextMorning), nextMorning);
    EXPECT_EQ(morning.laterTimeIgnoringDate(evening), evening);
    EXPECT_EQ(morning.earlierTimeIgnoringDate(day(20010101, 9)), morning);

    EXPECT_LT(CalendarDate(), day(10101));
    EXPECT_EQ(CalendarDate(), CalendarDate());
    EXPECT_TRUE(CalendarDate().isLessThanIgnoringTime(day(10101)));
}

TEST(CalendarDate, ConvertsWeekdayNames)
{
    for (const char *name : {"friday", "FRIDAY", "FrIdAy", "fr", "FR", "fR"})
        EXPECT_EQ(CalendarDate::dayStringToInt(name), 5) << name;
    for (const char *name : {"fri", "f", "", "fridays", "xx"})
        EXPECT_EQ(CalendarDate::dayStringToInt(name), -1) << name;
    EXPECT_EQ(CalendarDate::dayStringToInt("Su"), 0);
    EXPECT_EQ(CalendarDate::dayStringToInt("saturday"), 6);
    EXPECT_EQ(CalendarDate::intToDayString(3), "wednesday");
    EXPECT_TRUE(CalendarDate::intToDayString(7).isNull());
    EXPECT_TRUE(CalendarDate::intToDayString(-1).isNull());
    EXPECT_EQ(CalendarDate::intToICalDayString(0), "SU");
    EXPECT_EQ(CalendarDate::intToICalDayString(6), "SA");
    EXPECT_TRUE(CalendarDate::intToICalDayString(7).isNull());
    EXPECT_EQ(day(20070318).dayOfWeekName(), "sunday");
    EXPECT_EQ(day(20070318).dayOfWeekWithWeekStartDay(1), 6);
    EXPECT_EQ(day(20070319).dayOfWeekWithWeekStartDay(1), 0);
}

TEST(CalendarDate, NumbersDaysFromTheStartAndTheEndOfMonthsAndYears)
{
    struct Case
    {
        int date;
        int weekDayOfMonth, reversedDayOfMonth, reversedWeekDayOfMonth;
        int weekDayOfYear, reversedDayOfYear, reversedWeekdayOfYear, reversedMonthOfYear;
    };
    const Case cases[] = {
        {20071231, 5, -1, -1, 53, -1, -1, -1},
        {20071225, 4, -7, -1, 52, -7, -1, -1},
        {20071224, 4, -8, -2, 52, -8, -2, -1},
        {20070228, 4, -1, -1, 9, -307, -44, -11},
        {20070107, 1, -25, -4, 1, -359, -52, -12},
        {20070108, 2, -24, -4, 2, -358, -52, -12},
        {20080229, 5, -1, -1, 9, -307, -44, -11},
        {20081231, 5, -1, -1, 53, -1, -1, -1},
    };
    for (const Case &c : cases) {
        const CalendarDate date = day(c.date);
        SCOPED_TRACE(c.date);
        EXPECT_EQ(date.weekDayOfMonth(), c.weekDayOfMonth);
        EXPECT_EQ(date.reversedDayOfMonth(), c.reversedDayOfMonth);
        EXPECT_EQ(date.reversedWeekDayOfMonth(), c.reversedWeekDayOfMonth);
        EXPECT_EQ(date.weekDayOfYear(), c.weekDayOfYear);
        EXPECT_EQ(date.reversedDayOfYear(), c.reversedDayOfYear);
        EXPECT_EQ(date.reversedWeekdayOfYear(), c.reversedWeekdayOfYear);
        EXPECT_EQ(date.reversedMonthOfYear(), c.reversedMonthOfYear);
    }
}

TEST(CalendarDate, NumbersWeeksOfTheYearTheICalendarWay)
{
    struct Case
    {
        int date, weekStartDay, week, reversedWeek;
    };
    const Case cases[] = {
        {20100101, 1, 0, -53}, // a Friday: that week has three days in 2010
        {20100103, 1, 0, -53},
        {20100104, 1, 1, -52},
        {20080101, 1, 1, -53}, // a Tuesday: the week from 31 December 2007 counts
        {20071231, 1, 53, -1}, // stays in 2007 rather than moving into week 1 of 2008
        {20100101, 0, 0, -53}, // weeks from Sunday: 27 December 2009 starts the week
        {20100103, 0, 1, -52},
        {20090101, 0, 0, -53}, // a Thursday: that Sunday week holds only three days of 2009
        {20090104, 0, 1, -52},
        {20091231, 0, 52, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(day(c.date).iCalendarWeekOfYearWithFirstDayOfWeek(c.weekStartDay), c.week);
        EXPECT_EQ(day(c.date).iCalendarReversedWeekOfYearWithFirstDayOfWeek(c.weekStartDay), c.reversedWeek);
    }
}

TEST(CalendarDate, FindsAWeekdayInANumberedWeek)
{
    EXPECT_EQ(CalendarDate::iCalendarDateWithDayOfWeek(1, 1, 2010, 1), day(20100104));
    EXPECT_EQ(CalendarDate::iCalendarDateWithDayOfWeek(0, 1, 2010, 1), day(20100110));
    // Counting starts at the first such weekday of week 1 inside the year: in
    // 1998 week 1 begins on Monday 29 December 1997, so "Monday of week 20"
    // lands on the Monday of week 21.
    EXPECT_EQ(CalendarDate::iCalendarDateWithDayOfWeek(1, 20, 1998, 1), day(19980518));
    EXPECT_EQ(CalendarDate::iCalendarDateWithDayOfWeek(1, 20, 1999, 1), day(19990517));
    // 31 December 2010 is a Friday.
    EXPECT_EQ(CalendarDate::iCalendarDateWithDayOfWeek(5, -1, 2010, 1), day(20101231));
    EXPECT_EQ(CalendarDate::iCalendarDateWithDayOfWeek(5, -2, 2010, 1), day(20101224));
    EXPECT_EQ(CalendarDate::iCalendarDateWithDayOfWeek(6, -1, 2010, 1), day(20101225));
    EXPECT_TRUE(CalendarDate::iCalendarDateWithDayOfWeek(7, 1, 2010, 1).isNull());
}

TEST(CalendarDate, MovesLegacyInstantsToWholeDays)
{
    EXPECT_EQ(day(20070315, 13).legacyStartDay(), day(20070316));
    EXPECT_EQ(day(20070315, 12).legacyStartDay(), day(20070315));
    EXPECT_EQ(day(20070315, 12, 0, 1).legacyStartDay(), day(20070316));
    EXPECT_EQ(day(20070315, 11).legacyEndDay(), day(20070314, 23, 59, 59));
    EXPECT_EQ(day(20070315, 11, 59, 59).legacyEndDay(), day(20070315, 23, 59, 59));
    EXPECT_EQ(day(20070315, 13).legacyEndDay(), day(20070315, 23, 59, 59));

    const QDateTime instant(QDate(2007, 3, 15), QTime(22, 30), QTimeZone::utc());
    EXPECT_EQ(CalendarDate::dateWithDate(instant, QTimeZone(2 * 3600)), day(20070316, 0, 30));
    EXPECT_EQ(CalendarDate::dateWithDate(instant, QTimeZone::utc()), day(20070315, 22, 30));
    const QDateTime local = instant.toLocalTime();
    EXPECT_EQ(CalendarDate::dateWithDate(instant),
              CalendarDate(local.date().year(), local.date().month(), local.date().day(),
                           local.time().hour(), local.time().minute()));
}

TEST(CalendarDate, MakeCalendarDateReplacesOnlyInstants)
{
    EXPECT_FALSE(CalendarDate::makeCalendarDate(nullptr));

    QVariant empty;
    EXPECT_FALSE(CalendarDate::makeCalendarDate(&empty));
    EXPECT_FALSE(empty.isValid());

    QVariant already = QVariant::fromValue(day(20070315));
    EXPECT_FALSE(CalendarDate::makeCalendarDate(&already));
    EXPECT_EQ(already.value<CalendarDate>(), day(20070315));

    QVariant instant(QDateTime(QDate(2007, 3, 15), QTime(9, 30), QTimeZone::utc()));
    EXPECT_TRUE(CalendarDate::makeCalendarDate(&instant, QTimeZone::utc()));
    EXPECT_EQ(instant.value<CalendarDate>(), day(20070315, 9, 30));
}

TEST(CalendarDate, TravelsInVariantsAndHashes)
{
    const CalendarDate date = day(20070315, 9, 30);
    EXPECT_EQ(QVariant::fromValue(date).value<CalendarDate>(), date);
    const QSet<CalendarDate> set{date, day(20070315, 9, 30), day(20070315), CalendarDate()};
    EXPECT_EQ(set.size(), 3);
    EXPECT_TRUE(set.contains(CalendarDate()));
}
