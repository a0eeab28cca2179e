#include "model/RecurrenceExpansion.h"

#include "model/ModelConstants.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// Huge intervals or counts only have to land beyond the supported years.
int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

enum class Frequency { Daily, Weekly, Monthly, Yearly, Unknown };

Frequency frequencyOf(const QString &word)
{
    if (word == DailyFreq)
        return Frequency::Daily;
    if (word == WeeklyFreq)
        return Frequency::Weekly;
    if (word == MonthlyFreq)
        return Frequency::Monthly;
    if (word == YearlyFreq)
        return Frequency::Yearly;
    return Frequency::Unknown;
}

// Walks the calendar one day at a time keeping every field the rule parts
// test, so that testing a candidate needs no calendar conversion.
struct DayCursor
{
    explicit DayCursor(const CalendarDate &date)
        : dayNumber(date.dayNumber())
        , year(date.yearOfCommonEra())
        , month(date.monthOfYear())
        , day(date.dayOfMonth())
        , weekday(date.dayOfWeek())
        , dayOfYear(date.dayOfYear())
        , daysInMonth(CalendarDate::daysInMonth(month, year))
        , daysInYear(CalendarDate::daysInYear(year))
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

    int reversedDayOfMonth() const { return day - daysInMonth - 1; }
    int reversedDayOfYear() const { return dayOfYear - daysInYear - 1; }
    int weekDayOfMonth() const { return (day + 6) / 7; }
    int reversedWeekDayOfMonth() const { return -((daysInMonth - day) / 7 + 1); }
    int weekDayOfYear() const { return (dayOfYear + 6) / 7; }
    int reversedWeekdayOfYear() const { return -((daysInYear - dayOfYear) / 7 + 1); }

    int dayNumber;
    int year;
    int month;
    int day;
    int weekday;
    int dayOfYear;
    int daysInMonth;
    int daysInYear;
};

// A value list imposes nothing when empty; a value matches the forward number
// when positive, the number counted from the end when negative, never when 0.
bool matchesValue(const QList<int> &values, int forward, int reversed)
{
    for (int value : values) {
        if (value > 0 ? value == forward : value < 0 && value == reversed)
            return true;
    }
    return false;
}

// The rule parts after the defaults, tested against one candidate day.
class CandidateTest
{
public:
    CandidateTest(const RecurrenceRule &rule, Frequency frequency, const CalendarDate &start)
        : m_frequency(frequency)
        , m_weekStartDay(rule.weekstartday().value_or(0))
        , m_bymonth(rule.bymonth())
        , m_byweeknumber(rule.byweeknumber())
        , m_byyearday(rule.byyearday())
        , m_bymonthday(rule.bymonthday())
        , m_byday(rule.byday())
    {
        addDefaults(start);
        m_monthScope = frequency == Frequency::Monthly || (frequency == Frequency::Yearly && !m_bymonth.isEmpty());
        for (int month = 1; month <= 12; ++month)
            m_monthMatches[month] = m_bymonth.isEmpty() || matchesValue(m_bymonth, month, month - 13);
    }

    // Every day of a month that fails BYMONTH fails, so the walk can leave it.
    bool monthCanMatch(const DayCursor &c) const { return m_monthMatches[c.month]; }

    bool matches(const DayCursor &c)
    {
        if (!m_byweeknumber.isEmpty() && !matchesWeekNumber(c))
            return false;
        if (!m_byyearday.isEmpty() && !matchesValue(m_byyearday, c.dayOfYear, c.reversedDayOfYear()))
            return false;
        if (!m_bymonthday.isEmpty() && !matchesValue(m_bymonthday, c.day, c.reversedDayOfMonth()))
            return false;
        return m_byday.isEmpty() || matchesByday(c);
    }

private:
    void addDefaults(const CalendarDate &start)
    {
        switch (m_frequency) {
        case Frequency::Weekly:
            if (m_byday.isEmpty() && m_bymonth.isEmpty())
                m_byday = {{start.dayOfWeek(), 0}};
            break;
        case Frequency::Monthly:
            if (m_byday.isEmpty() && m_bymonth.isEmpty() && m_bymonthday.isEmpty())
                m_bymonthday = {start.dayOfMonth()};
            break;
        case Frequency::Yearly:
            if (m_bymonthday.isEmpty() && m_byweeknumber.isEmpty() && m_byyearday.isEmpty() && m_byday.isEmpty()) {
                if (m_bymonth.isEmpty())
                    m_bymonth = {start.monthOfYear()};
                m_bymonthday = {start.dayOfMonth()};
            }
            break;
        case Frequency::Daily:
        case Frequency::Unknown:
            break;
        }
    }

    bool matchesByday(const DayCursor &c) const
    {
        const bool yearly = m_frequency == Frequency::Yearly;
        for (const RecurrenceByday &item : m_byday) {
            if (item.day != c.weekday)
                continue;
            if (item.ordinal == 0)
                return true;
            if (item.ordinal > 0
                && ((m_monthScope && c.weekDayOfMonth() == item.ordinal)
                    || (yearly && c.weekDayOfYear() == item.ordinal)))
                return true;
            if (item.ordinal < 0
                && ((m_monthScope && c.reversedWeekDayOfMonth() == item.ordinal)
                    || (yearly && c.reversedWeekdayOfYear() == item.ordinal)))
                return true;
        }
        return false;
    }

    bool matchesWeekNumber(const DayCursor &c)
    {
        if (c.year != m_weekNumberYear) {
            m_weekNumberYear = c.year;
            const CalendarDate lastDay = CalendarDate::lastDayOfYear(c.year);
            m_daysBeforeFirstOfJanuary = CalendarDate::firstDayOfYear(c.year).dayOfWeekWithWeekStartDay(m_weekStartDay);
            m_lastWeek = lastDay.iCalendarWeekOfYearWithFirstDayOfWeek(m_weekStartDay);
        }
        // The same numbering as CalendarDate's, from the cached start of the year.
        int week = (m_daysBeforeFirstOfJanuary + c.dayOfYear + 6) / 7;
        if (m_daysBeforeFirstOfJanuary >= 4 && week > 0)
            --week;
        return matchesValue(m_byweeknumber, week, week - m_lastWeek - 1);
    }

    Frequency m_frequency;
    int m_weekStartDay;
    QList<int> m_bymonth;
    QList<int> m_byweeknumber;
    QList<int> m_byyearday;
    QList<int> m_bymonthday;
    QList<RecurrenceByday> m_byday;
    bool m_monthScope = false;
    std::array<bool, 13> m_monthMatches{};
    int m_weekNumberYear = 0;
    int m_daysBeforeFirstOfJanuary = 0;
    int m_lastWeek = 0;
};

bool refusesCombination(const RecurrenceRule &rule, Frequency frequency)
{
    const bool byyearday = !rule.byyearday().isEmpty();
    const bool byweekno = !rule.byweeknumber().isEmpty();
    const bool bymonth = !rule.bymonth().isEmpty();
    const bool bymonthday = !rule.bymonthday().isEmpty();
    const bool byday = !rule.byday().isEmpty();
    return (byyearday && (bymonth || byweekno || bymonthday || byday))
        || (byweekno && (bymonth || bymonthday))
        || (frequency == Frequency::Monthly && (byweekno || byyearday))
        || (frequency == Frequency::Weekly && (bymonthday || byyearday))
        || (byyearday && frequency != Frequency::Yearly);
}

CalendarDate firstOfMonth(const DayCursor &c)
{
    return CalendarDate(c.year, c.month, 1);
}

// The start of the first period after the event's own day.
CalendarDate firstPeriodStart(Frequency frequency, const CalendarDate &start, int interval)
{
    const DayCursor s(start);
    switch (frequency) {
    case Frequency::Daily:
        return start.dateByAddingDays(interval);
    case Frequency::Weekly:
        if (s.weekday == 6)
            return start.firstDayOfWeek().dateByAddingDays(clampToInt(7 * qint64(interval)));
        break;
    case Frequency::Monthly:
        if (s.day == s.daysInMonth)
            return firstOfMonth(s).dateByAddingMonths(interval);
        break;
    case Frequency::Yearly:
        if (s.dayOfYear == s.daysInYear)
            return CalendarDate::firstDayOfYear(s.year).dateByAddingYears(interval);
        break;
    case Frequency::Unknown:
        return {};
    }
    return start.dateByAddingOneDay();
}

int periodLastDay(Frequency frequency, const DayCursor &p)
{
    switch (frequency) {
    case Frequency::Weekly:
        return p.dayNumber + 6 - p.weekday;
    case Frequency::Monthly:
        return p.dayNumber + p.daysInMonth - p.day;
    case Frequency::Yearly:
        return p.dayNumber + p.daysInYear - p.dayOfYear;
    case Frequency::Daily:
    case Frequency::Unknown:
        break;
    }
    return p.dayNumber;
}

CalendarDate nextPeriodStart(Frequency frequency, const DayCursor &p, int interval)
{
    switch (frequency) {
    case Frequency::Daily:
        return CalendarDate::fromDayNumber(p.dayNumber).dateByAddingDays(interval);
    case Frequency::Weekly:
        return CalendarDate::fromDayNumber(periodLastDay(frequency, p) + 1)
            .dateByAddingDays(clampToInt(7 * qint64(interval - 1)));
    case Frequency::Monthly:
        return firstOfMonth(p).dateByAddingMonths(interval);
    case Frequency::Yearly:
        return CalendarDate::firstDayOfYear(p.year).dateByAddingYears(interval);
    case Frequency::Unknown:
        break;
    }
    return {};
}

// Keeps the candidates at the positions BYSETPOS names, counted in what the
// other rule parts left of the period.
void keepSetPositions(std::vector<int> &candidates, const QList<int> &bysetpos)
{
    const int k = int(candidates.size());
    int kept = 0;
    for (int position = 1; position <= k; ++position) {
        if (matchesValue(bysetpos, position, position - k - 1))
            candidates[kept++] = candidates[position - 1];
    }
    candidates.resize(kept);
}

} // namespace

RecurrenceExpansion::Result RecurrenceExpansion::recurrenceDates(const RecurrenceRule &rule,
                                                                 const CalendarDate &eventStart,
                                                                 const CalendarDate &calendarStart,
                                                                 const CalendarDate &calendarEnd)
{
    Result result;
    if (!rule.recurs())
        return result;
    const std::optional<int> count = rule.count();
    const int wanted = count ? *count - 1 : -1;
    // An interval below 1 would never move on to a later period.
    const int interval = std::max(1, rule.interval().value_or(1));
    if (count && wanted <= 0) {
        result.dates.emplace();
        return result;
    }
    const Frequency frequency = frequencyOf(rule.frequency());
    if (refusesCombination(rule, frequency))
        return result;
    result.dates.emplace();
    if (eventStart.isNull() || calendarEnd.isNull())
        return result;

    const CalendarDate start = eventStart.beginningOfDay();
    CandidateTest test(rule, frequency, start);
    CalendarDate end = calendarEnd.beginningOfDay();
    if (!rule.until().isNull())
        end = end.earlierDateIgnoringTime(rule.until().beginningOfDay());
    const CalendarDate firstShown = calendarStart.isNull() ? start : calendarStart.beginningOfDay();
    if (const CalendarDate limit = firstShown.dateByAddingDays(MaximumGeneratedDays - 1); !limit.isNull())
        end = end.earlierDateIgnoringTime(limit);
    result.eventsGeneratedToDate = end;
    const int lastDay = end.dayNumber();

    std::vector<int> collected;
    std::vector<int> candidates;
    const QList<int> bysetpos = rule.bysetpos();
    bool done = false;
    for (CalendarDate periodStart = firstPeriodStart(frequency, start, interval);
         !done && !periodStart.isNull() && periodStart.dayNumber() <= lastDay;) {
        const DayCursor period(periodStart);
        const int candidatesEnd = std::min(periodLastDay(frequency, period), lastDay);
        candidates.clear();
        for (DayCursor c = period; c.dayNumber <= candidatesEnd; c.advance()) {
            if (!test.monthCanMatch(c))
                c.moveToLastDayOfMonth();
            else if (test.matches(c))
                candidates.push_back(c.dayNumber);
        }
        if (!bysetpos.isEmpty())
            keepSetPositions(candidates, bysetpos);

        if (count && collected.size() + candidates.size() >= size_t(wanted)) {
            collected.insert(collected.end(), candidates.begin(), candidates.begin() + (wanted - collected.size()));
            done = true;
        } else {
            collected.insert(collected.end(), candidates.begin(), candidates.end());
        }
        periodStart = nextPeriodStart(frequency, period, interval);
    }

    // Exception dates and days before the calendar's start have counted
    // toward the count all the same.
    QList<CalendarDate> &dates = *result.dates;
    dates.reserve(qsizetype(collected.size()));
    const QList<CalendarDate> exceptions = rule.exceptiondates();
    auto exception = exceptions.cbegin();
    const CalendarDate firstDay = calendarStart.beginningOfDay();
    for (int dayNumber : collected) {
        const CalendarDate date = CalendarDate::fromDayNumber(dayNumber);
        if (date.isLessThanIgnoringTime(firstDay)) {
            result.prunedEarlierEventDates = true;
            continue;
        }
        while (exception != exceptions.cend() && exception->dayNumber() < dayNumber)
            ++exception;
        if (exception == exceptions.cend() || exception->dayNumber() != dayNumber)
            dates.append(date);
    }
    return result;
}

bool RecurrenceExpansion::hasDatesBeyondDatesGenerated(const RecurrenceRule &rule, const CalendarDate &eventStart,
                                                       const CalendarDate &eventsGeneratedToDate)
{
    if (!rule.recurs())
        return false;
    if (rule.isSimpleRecurrence())
        return true;
    if (!rule.until().isNull() && rule.until().isGreaterThanIgnoringTime(eventsGeneratedToDate))
        return true;
    if (!rule.count() || !rule.interval() || *rule.count() == 0)
        return true;
    const qint64 steps = qint64(*rule.count()) * std::max(1, *rule.interval());
    CalendarDate estimatedLastDay;
    switch (frequencyOf(rule.frequency())) {
    case Frequency::Daily:
        estimatedLastDay = eventStart.dateByAddingDays(clampToInt(steps));
        break;
    case Frequency::Weekly:
        estimatedLastDay = eventStart.dateByAddingDays(clampToInt(7 * steps));
        break;
    case Frequency::Monthly:
        estimatedLastDay = eventStart.dateByAddingMonths(clampToInt(steps)).firstDayOfMonth().dateByAddingMonths(1);
        break;
    case Frequency::Yearly:
        estimatedLastDay = eventStart.dateByAddingYears(clampToInt(steps)).firstDayOfYear().dateByAddingYears(1);
        break;
    case Frequency::Unknown:
        return false;
    }
    // A last day past the supported years is certainly beyond.
    return estimatedLastDay.isNull() || estimatedLastDay.isGreaterThanIgnoringTime(eventsGeneratedToDate);
}

bool RecurrenceExpansion::hasDatesBeforeDatesGenerated(const RecurrenceRule &rule, const CalendarDate &eventStart,
                                                       const CalendarDate &calendarStart,
                                                       bool prunedEarlierEventDates)
{
    if (!rule.recurs())
        return false;
    return eventStart.isLessThanIgnoringTime(calendarStart) || prunedEarlierEventDates;
}
