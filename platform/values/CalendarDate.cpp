/*
 * Does the arithmetic, parsing, formatting and numbering of zone-free dates on two integers, the
 * day number and the second of the day. Methods split the day number into year, month and day only
 * where they need those parts, and results go back through the component constructor,
 * fromDayNumber() or checked(), which turn an unsupported value into a null date. Sums that could
 * leave the int range are widened to 64 bits before that check. Week and recurrence numbers rest
 * on the rounding helpers at the top, which stay correct for negative values, unlike plain C++
 * division. Nothing here changes a date in place, and the name tables are the only shared state.
 */
#include "platform/values/CalendarDate.h"

#include <QDateTime>
#include <QDebug>
#include <QHashFunctions>
#include <QVariant>

#include <array>
#include <limits>

namespace {

using CivilDays::Civil;
constexpr auto daysFromCivil = CivilDays::fromCivil;
constexpr auto civilFromDays = CivilDays::toCivil;

// The second addition and modulo bring C++'s negative remainders into 0 ... modulus - 1: -1 modulo
// 12 gives 11, where % alone gives -1. The modulus must be positive.
int positiveModulo(qint64 value, int modulus)
{
    return int(((value % modulus) + modulus) % modulus);
}

// Rounds towards minus infinity, so it pairs with positiveModulo(): -1 by 12 gives -1 with
// remainder 11, where plain division would give 0. The divisor must be positive.
qint64 floorDivide(qint64 value, qint64 divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

int ceilingDivide(int value, int divisor)
{
    return -floorDivide(-value, divisor);
}

// Reads exactly `count` ASCII digits at `from`; -1 when one is not a digit.
int readDigits(const QString &string, int from, int count)
{
    // The caller checks the string's length first, since at() needs a valid index. As no sign is
    // accepted, -1 cannot be confused with a number that was read.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = string.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

const std::array<QString, 7> &dayNames()
{
    static const std::array<QString, 7> names{
        QStringLiteral("sunday"), QStringLiteral("monday"), QStringLiteral("tuesday"),
        QStringLiteral("wednesday"), QStringLiteral("thursday"), QStringLiteral("friday"),
        QStringLiteral("saturday")};
    return names;
}

const std::array<QString, 7> &iCalDayNames()
{
    static const std::array<QString, 7> names{
        QStringLiteral("SU"), QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
        QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA")};
    return names;
}

constexpr int HalfDay = 43200;

} // namespace

// Counts months from year 0, so a month outside 1 ... 12 moves the year: month 14 of 2024 is index
// 24301, which is month 2 of 2025. The day is then added to the first of that month instead of
// being checked against its length, so day 31 of February 2025 comes out as 3 March.
CalendarDate CalendarDate::fromYearMonthDayNormalising(qint64 year, qint64 month, int day, int secondOfDay)
{
    const qint64 monthIndex = year * 12 + (month - 1);
    const qint64 normalisedYear = floorDivide(monthIndex, 12);
    if (normalisedYear < MinimumYear || normalisedYear > MaximumYear)
        return {};
    const int normalisedMonth = positiveModulo(monthIndex, 12) + 1;
    return checked(daysFromCivil(normalisedYear, normalisedMonth, 1) + day - 1, secondOfDay);
}

CalendarDate CalendarDate::dateWithDate(const QDateTime &instant, const QTimeZone &zone)
{
    // An invalid instant gives a null date. Fractions of a second are dropped, and a year outside
    // the supported range is turned into null by the constructor.
    if (!instant.isValid())
        return {};
    const QDateTime wallClock = zone.isValid() ? instant.toTimeZone(zone) : instant.toLocalTime();
    const QDate date = wallClock.date();
    const QTime time = wallClock.time();
    return CalendarDate(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

bool CalendarDate::makeCalendarDate(QVariant *date, const QTimeZone &zone)
{
    // The type must match exactly, so a string that could be converted to an instant is left
    // alone. An invalid QDateTime does match: it is replaced by a null calendar date and the
    // answer is still true.
    if (!date || date->metaType() != QMetaType::fromType<QDateTime>())
        return false;
    *date = QVariant::fromValue(dateWithDate(date->toDateTime(), zone));
    return true;
}

CalendarDate CalendarDate::legacyStartDay() const
{
    if (isNull())
        return {};
    // The comparison is strict: a start at 12:00:00 stays on its day and one at 12:00:01 moves to
    // the next. The result is at 00:00.
    return fromDayNumber(m_dayNumber + (m_secondOfDay > HalfDay ? 1 : 0));
}

CalendarDate CalendarDate::legacyEndDay() const
{
    if (isNull())
        return {};
    const int lastSecond = SecondsPerDay - 1;
    // Measured from 23:59:59, so 11:59:59 is exactly half a day away and stays, while 11:59:58
    // moves back. An end at 00:00 on 2 March becomes 23:59:59 on 1 March.
    return fromDayNumber(m_dayNumber - (lastSecond - m_secondOfDay > HalfDay ? 1 : 0), lastSecond);
}

CalendarDate CalendarDate::dateWithNoTimeZoneString(const QString &string)
{
    // The length has to be checked before readDigits() indexes into the string.
    if (string.size() != 12)
        return {};
    // Read in place and checked by one construction: every event of a
    // document just opened has two of these parsed when it is first listed.
    const int year = readDigits(string, 0, 4);
    const int month = readDigits(string, 4, 2);
    const int day = readDigits(string, 6, 2);
    const int hour = readDigits(string, 8, 2);
    const int minute = readDigits(string, 10, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0)
        return {};
    return CalendarDate(year, month, day, hour, minute);
}

namespace {

// Zero-padded decimal digits; far cheaper than a format string, and dates are
// written for every event a series makes.
void appendDigits(QChar *&out, int value, int width)
{
    // Fills the field from its last digit backwards, then moves the caller's pointer past it so
    // that calls can be chained. The value must not be negative, and digits beyond the width are
    // lost.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

} // namespace

QString CalendarDate::descriptionNoTimeZone() const
{
    if (isNull())
        return {};
    const Civil civil = civilFromDays(m_dayNumber);
    if (civil.year < 0 || civil.year > 9999)
        return descriptionDateOnly() + QString::asprintf("%02d%02d", hourOfDay(), minuteOfHour());
    // The buffer starts uninitialised, so the widths below must add up to exactly its 12
    // characters.
    QString text(12, Qt::Uninitialized);
    QChar *out = text.data();
    appendDigits(out, civil.year, 4);
    appendDigits(out, civil.month, 2);
    appendDigits(out, civil.day, 2);
    appendDigits(out, hourOfDay(), 2);
    appendDigits(out, minuteOfHour(), 2);
    return text;
}

CalendarDate CalendarDate::dateWithDateOnlyString(const QString &string)
{
    if (string.size() != 8)
        return {};
    const int year = readDigits(string, 0, 4);
    const int month = readDigits(string, 4, 2);
    const int day = readDigits(string, 6, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return CalendarDate(year, month, day);
}

QString CalendarDate::descriptionDateOnly() const
{
    if (isNull())
        return {};
    const Civil civil = civilFromDays(m_dayNumber);
    if (civil.year < 0 || civil.year > 9999)
        return QString::asprintf("%04d%02d%02d", civil.year, civil.month, civil.day);
    QString text(8, Qt::Uninitialized);
    QChar *out = text.data();
    appendDigits(out, civil.year, 4);
    appendDigits(out, civil.month, 2);
    appendDigits(out, civil.day, 2);
    return text;
}

int CalendarDate::dateOnlyInt() const
{
    // 0 is no valid day, so a null date survives the round trip: dateWithDateOnlyInt(0) asks for
    // year 0 and gets null.
    if (isNull())
        return 0;
    const Civil civil = civilFromDays(m_dayNumber);
    return civil.year * 10000 + civil.month * 100 + civil.day;
}

CalendarDate CalendarDate::dateWithDateOnlyInt(int yyyymmdd)
{
    if (yyyymmdd < 0)
        return {};
    // 20240301 splits into 2024, 202403 % 100 = 3 and 1; the constructor rejects impossible days
    // such as 20240230.
    return CalendarDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

CalendarDate CalendarDate::endOfDay() const
{
    return isNull() ? CalendarDate() : fromDayNumber(m_dayNumber, SecondsPerDay - 1);
}

CalendarDate CalendarDate::firstDayOfWeekWithWeekStartDay(int weekStartDay) const
{
    return dateByAddingDays(-dayOfWeekWithWeekStartDay(weekStartDay));
}

CalendarDate CalendarDate::lastDayOfWeekWithWeekStartDay(int weekStartDay) const
{
    // Goes through the first day, so it is also null when the week begins before the first
    // supported day.
    return firstDayOfWeekWithWeekStartDay(weekStartDay).dateByAddingDays(6);
}

CalendarDate CalendarDate::firstDayOfMonth() const
{
    if (isNull())
        return {};
    return fromDayNumber(m_dayNumber - dayOfMonth() + 1);
}

CalendarDate CalendarDate::lastDayOfMonth() const
{
    if (isNull())
        return {};
    const Civil civil = civilFromDays(m_dayNumber);
    // Subtracting the day of the month lands on the last day of the previous month; adding this
    // month's length then reaches its end.
    return fromDayNumber(m_dayNumber - civil.day + daysInMonth(civil.month, civil.year));
}

CalendarDate CalendarDate::firstDayOfYear() const
{
    return isNull() ? CalendarDate() : firstDayOfYear(yearOfCommonEra());
}

CalendarDate CalendarDate::lastDayOfYear() const
{
    return isNull() ? CalendarDate() : lastDayOfYear(yearOfCommonEra());
}

CalendarDate CalendarDate::dateWithDay(int n, int year)
{
    // n may lie outside the year: 60 in 2023 is 1 March, and 0 is 31 December of the year before.
    return firstDayOfYear(year).dateByAddingDays(n - 1);
}

int CalendarDate::daysInYearOfDate(const CalendarDate &date)
{
    // A null date has year 0, which is not a leap year, so the answer is 365, not 0.
    return daysInYear(date.yearOfCommonEra());
}

int CalendarDate::daysInMonthOfDate(const CalendarDate &date)
{
    return daysInMonth(date.monthOfYear(), date.yearOfCommonEra());
}

int CalendarDate::weeksInMonth(int month, int year, int weekStartDay)
{
    const CalendarDate first(year, month, 1);
    if (first.isNull())
        return 0;
    // The days of the first week that precede the 1st take up cells too. March 2024 starts on a
    // Friday: with Sunday weeks 31 + 5 = 36 cells need 6 rows, with Monday weeks 31 + 4 = 35 need
    // 5.
    return ceilingDivide(daysInMonth(month, year) + first.dayOfWeekWithWeekStartDay(weekStartDay), 7);
}

int CalendarDate::weeksInMonthOfDate(const CalendarDate &date, int weekStartDay)
{
    return weeksInMonth(date.monthOfYear(), date.yearOfCommonEra(), weekStartDay);
}

int CalendarDate::weeksInYear(int year)
{
    const CalendarDate first = firstDayOfYear(year);
    if (first.isNull())
        return 0;
    // Counts rows of weeks starting on Sunday, partial ones included, unlike the iCalendar
    // numbering below. A leap year starting on a Saturday, such as 2000, needs 54.
    return ceilingDivide(daysInYear(year) + first.dayOfWeek(), 7);
}

int CalendarDate::weeksInYearOfDate(const CalendarDate &date)
{
    return weeksInYear(date.yearOfCommonEra());
}

CalendarDate CalendarDate::dateByAddingComponents(int years, int months, int days,
                                                  int hours, int minutes, int seconds) const
{
    if (isNull())
        return {};
    const Civil civil = civilFromDays(m_dayNumber);
    const CalendarDate monthsAdded = fromYearMonthDayNormalising(
        qint64(civil.year) + years, qint64(civil.month) + months, civil.day, m_secondOfDay);
    // An intermediate date outside the supported years ends the sum, even if the days to be added
    // would bring it back.
    if (monthsAdded.isNull())
        return {};
    // The time may run over either end of the day; floorDivide() gives the days to carry and
    // positiveModulo() the new time. 00:10 minus 20 minutes is -600 seconds, which gives one day
    // back and 85800, or 23:50.
    const qint64 second = qint64(m_secondOfDay) + qint64(hours) * 3600 + qint64(minutes) * 60 + seconds;
    return checked(qint64(monthsAdded.m_dayNumber) + days + floorDivide(second, SecondsPerDay),
                   positiveModulo(second, SecondsPerDay));
}

CalendarDate CalendarDate::dateByAddingDays(int days) const
{
    return isNull() ? CalendarDate() : checked(qint64(m_dayNumber) + days, m_secondOfDay);
}

CalendarDate CalendarDate::dateByAddingSeconds(qint64 seconds) const
{
    // A larger step could not end on a supported day from any start, and refusing it first keeps
    // the addition below from overflowing.
    const qint64 supportedSpan = (qint64(LastDayNumber) - FirstDayNumber + 1) * SecondsPerDay;
    if (isNull() || seconds > supportedSpan || seconds < -supportedSpan)
        return {};
    const qint64 total = qint64(m_secondOfDay) + seconds;
    const qint64 days = floorDivide(total, SecondsPerDay);
    return checked(qint64(m_dayNumber) + days, int(total - days * SecondsPerDay));
}

qint64 CalendarDate::secondsSinceDate(const CalendarDate &date) const
{
    if (isNull() || date.isNull())
        return 0;
    return (qint64(m_dayNumber) - date.m_dayNumber) * SecondsPerDay + (m_secondOfDay - date.m_secondOfDay);
}

int CalendarDate::daysSinceDate(const CalendarDate &date) const
{
    // Division truncates towards zero, so 23:00 to 01:00 the next day is 0 days in both
    // directions.
    return int(secondsSinceDate(date) / SecondsPerDay);
}

// The largest number of whole units that, added to `date`, does not pass this
// date; counted from the component difference, which is off by at most one.
template<typename Unit>
int CalendarDate::wholeUnitsSince(const CalendarDate &date, Unit add) const
{
    if (isNull() || date.isNull())
        return 0;
    const Civil from = civilFromDays(date.m_dayNumber);
    const Civil to = civilFromDays(m_dayNumber);
    int n = add.estimate(from, to);
    const bool forward = *this >= date;
    // Each try adds to the original date, not to the last result, so carried-over month ends do
    // not pile up. A null result counts as not reached, which stops the search at the edge of the
    // supported years.
    const auto reached = [&](int units) {
        const CalendarDate moved = add(date, units);
        return !moved.isNull() && (forward ? moved <= *this : moved >= *this);
    };
    const int step = forward ? 1 : -1;
    // Walks back towards zero while the estimate overshoots, at times by more than one step: from
    // 31 January to 1 March 2023 the estimate is 2 months, but one month already gives 3 March, so
    // the answer is 0. Stopping at zero keeps the sign right.
    while (n != 0 && !reached(n))
        n -= step;
    while (reached(n + step))
        n += step;
    return n;
}

int CalendarDate::monthsSinceDate(const CalendarDate &date) const
{
    struct Months
    {
        static int estimate(Civil from, Civil to) { return (to.year - from.year) * 12 + to.month - from.month; }
        CalendarDate operator()(const CalendarDate &d, int n) const { return d.dateByAddingMonths(n); }
    };
    return wholeUnitsSince(date, Months());
}

int CalendarDate::yearsSinceDate(const CalendarDate &date) const
{
    struct Years
    {
        static int estimate(Civil from, Civil to) { return to.year - from.year; }
        CalendarDate operator()(const CalendarDate &d, int n) const { return d.dateByAddingYears(n); }
    };
    return wholeUnitsSince(date, Years());
}

int CalendarDate::dayOfWeekWithWeekStartDay(int weekStartDay) const
{
    // With weeks starting on Monday (1), Sunday (0) gives -1 modulo 7 = 6, the last place. A null
    // date counts as a Sunday here.
    return positiveModulo(qint64(dayOfWeek()) - weekStartDay, 7);
}

namespace {
qint64 dayKey(const CalendarDate &date)
{
    // A null date's day number is 0, the same as 1 January 1970, so it needs a key of its own
    // below every real day.
    return date.isNull() ? std::numeric_limits<qint64>::min() : date.dayNumber();
}
} // namespace

std::strong_ordering CalendarDate::compareIgnoringTime(const CalendarDate &other) const
{
    return dayKey(*this) <=> dayKey(other);
}

CalendarDate CalendarDate::earlierDateIgnoringTime(const CalendarDate &other) const
{
    return other.isLessThanIgnoringTime(*this) ? other : *this;
}

CalendarDate CalendarDate::laterDateIgnoringTime(const CalendarDate &other) const
{
    return other.isGreaterThanIgnoringTime(*this) ? other : *this;
}

std::strong_ordering CalendarDate::compareIgnoringDate(const CalendarDate &other) const
{
    // Compares the raw fields: a null date holds -1 and sorts before midnight, whereas
    // secondOfDay() would make the two equal.
    return m_secondOfDay <=> other.m_secondOfDay;
}

CalendarDate CalendarDate::earlierTimeIgnoringDate(const CalendarDate &other) const
{
    return other.compareIgnoringDate(*this) < 0 ? other : *this;
}

CalendarDate CalendarDate::laterTimeIgnoringDate(const CalendarDate &other) const
{
    return other.compareIgnoringDate(*this) > 0 ? other : *this;
}

std::strong_ordering operator<=>(const CalendarDate &a, const CalendarDate &b)
{
    // false sorts before true, so null comes first and two nulls are equal, in agreement with
    // operator==.
    if (a.isNull() || b.isNull())
        return !a.isNull() <=> !b.isNull();
    if (const auto byDay = a.m_dayNumber <=> b.m_dayNumber; byDay != 0)
        return byDay;
    return a.m_secondOfDay <=> b.m_secondOfDay;
}

int CalendarDate::dayStringToInt(const QString &string)
{
    for (int day = 0; day < 7; ++day) {
        const QString &name = dayNames()[day];
        // Two letters are enough to tell the seven names apart, and they also match the iCalendar
        // codes. Other abbreviations, such as "sun", are not accepted.
        if (string.compare(name, Qt::CaseInsensitive) == 0
            || string.compare(QStringView(name).left(2), Qt::CaseInsensitive) == 0)
            return day;
    }
    return -1;
}

QString CalendarDate::intToDayString(int day)
{
    return day >= 0 && day < 7 ? dayNames()[day] : QString();
}

QString CalendarDate::intToICalDayString(int day)
{
    return day >= 0 && day < 7 ? iCalDayNames()[day] : QString();
}

int CalendarDate::weekDayOfMonth() const
{
    // Days 1 ... 7 are the first of their weekday in the month, 8 ... 14 the second; the 15th
    // gives 3.
    return ceilingDivide(dayOfMonth(), 7);
}

int CalendarDate::reversedDayOfMonth() const
{
    // In a month of 31 days the 31st gives -1 and the 1st gives -31. Without the null check a null
    // date would give -1 and pass for a last day.
    return isNull() ? 0 : dayOfMonth() - daysInMonthOfDate(*this) - 1;
}

int CalendarDate::reversedWeekDayOfMonth() const
{
    // Rounds the distance from the month's end: in March the 25th is -7 and gives -1, the 24th is
    // -8 and gives -2.
    return -ceilingDivide(-reversedDayOfMonth(), 7);
}

int CalendarDate::weekDayOfYear() const
{
    return ceilingDivide(dayOfYear(), 7);
}

int CalendarDate::reversedDayOfYear() const
{
    return isNull() ? 0 : dayOfYear() - daysInYearOfDate(*this) - 1;
}

int CalendarDate::reversedWeekdayOfYear() const
{
    return -ceilingDivide(-reversedDayOfYear(), 7);
}

int CalendarDate::reversedMonthOfYear() const
{
    return isNull() ? 0 : monthOfYear() - 13;
}

int CalendarDate::iCalendarWeekOfYearWithFirstDayOfWeek(int weekStartDay) const
{
    if (isNull())
        return 0;
    const int daysBeforeFirstOfJanuary = firstDayOfYear().dayOfWeekWithWeekStartDay(weekStartDay);
    // Numbers the rows of a grid in which 1 January's row is 1. With Monday weeks 2023 starts on a
    // Sunday, in position 6, so 1 January is in row 1 and 2 January in row 2; the correction below
    // makes these weeks 0 and 1.
    int week = ceilingDivide(daysBeforeFirstOfJanuary + dayOfYear(), 7);
    // A first week with three days or fewer in the year belongs to the
    // previous year.
    if (daysBeforeFirstOfJanuary >= 4 && week > 0)
        --week;
    return week;
}

int CalendarDate::iCalendarReversedWeekOfYearWithFirstDayOfWeek(int weekStartDay) const
{
    if (isNull())
        return 0;
    return iCalendarWeekOfYearWithFirstDayOfWeek(weekStartDay)
        - lastDayOfYear().iCalendarWeekOfYearWithFirstDayOfWeek(weekStartDay) - 1;
}

CalendarDate CalendarDate::iCalendarDateWithDayOfWeek(int dayOfWeek, int week, int year, int weekStartDay)
{
    if (dayOfWeek < 0 || dayOfWeek > 6)
        return {};
    if (week < 1) {
        const CalendarDate last = lastDayOfYear(year);
        if (last.isNull())
            return {};
        const int back = positiveModulo(qint64(last.dayOfWeek()) - dayOfWeek, 7);
        // Week -1 adds nothing and -2 goes back 7 days. 31 December 2024 is a Tuesday, so the last
        // Monday is one day back, on the 30th.
        return last.dateByAddingDays(-back + (week + 1) * 7);
    }
    CalendarDate day = firstDayOfYear(year);
    // Skips the days in week 0, of which there are at most three.
    while (!day.isNull() && day.iCalendarWeekOfYearWithFirstDayOfWeek(weekStartDay) == 0)
        day = day.dateByAddingOneDay();
    if (day.isNull())
        return {};
    const int forward = positiveModulo(qint64(dayOfWeek) - day.dayOfWeek(), 7);
    // With Monday weeks in 2023 the count starts on 2 January, so Wednesday of week 2 is 2 + 7
    // days on, 11 January. In 2025 it starts on Wednesday 1 January, so Monday of week 1 is 6
    // January.
    return day.dateByAddingDays(forward + (week - 1) * 7);
}

size_t qHash(const CalendarDate &date, size_t seed) noexcept
{
    // The -1 keeps a null date apart from midnight on 1 January 1970, whose day number is also 0.
    return qHashMulti(seed, date.dayNumber(), date.isNull() ? -1 : date.secondOfDay());
}

QDebug operator<<(QDebug debug, const CalendarDate &date)
{
    // Restores the stream's spacing on return, which nospace() changes.
    QDebugStateSaver saver(debug);
    if (date.isNull())
        return debug.nospace() << "CalendarDate(null)";
    return debug.nospace() << "CalendarDate("
                           << qPrintable(QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d",
                                                           date.yearOfCommonEra(), date.monthOfYear(),
                                                           date.dayOfMonth(), date.hourOfDay(),
                                                           date.minuteOfHour(), date.secondOfMinute()))
                           << ")";
}
