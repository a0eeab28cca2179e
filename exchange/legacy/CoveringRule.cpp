#include "exchange/legacy/CoveringRule.h"

#include "exchange/legacy/readers/OV4WalkBudget.h"
#include "model/RecurrenceExpansion.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int MonthsOfAYear = 12;
constexpr int DaysOfAWeek = 7;

QList<int> distinct(QList<int> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

RecurrenceRule ruleOf(const QString &frequency, std::optional<int> interval = std::nullopt)
{
    RecurrenceRule rule;
    rule.setFrequency(frequency);
    rule.setInterval(interval);
    return rule;
}

// A step of days that divides every gap between them, in weeks where it
// is whole weeks.
RecurrenceRule steppedBy(int days)
{
    if (days % DaysOfAWeek == 0)
        return ruleOf(WeeklyFreq, days > DaysOfAWeek ? std::optional<int>(days / DaysOfAWeek) : std::nullopt);
    return ruleOf(DailyFreq, days > 1 ? std::optional<int>(days) : std::nullopt);
}

// Rules that give all the days from the first: a step of days that divides
// every gap between them, and, narrowed to their months, their weekdays
// and their days of the month.
QList<RecurrenceRule> rulesOfTheDays(const QList<CalendarDate> &days)
{
    const int first = days.constFirst().dayNumber();
    int step = 0;
    QList<int> weekdays;
    QList<int> monthDays;
    QList<int> months;
    for (const CalendarDate &day : days) {
        step = std::gcd(step, day.dayNumber() - first);
        weekdays.append(day.dayOfWeek());
        monthDays.append(day.dayOfMonth());
        months.append(day.monthOfYear());
    }
    months = distinct(months);
    if (months.size() == MonthsOfAYear)
        months.clear();
    RecurrenceRule weekly = ruleOf(WeeklyFreq);
    QList<RecurrenceByday> byWeekday;
    for (const int weekday : distinct(weekdays))
        byWeekday.append({weekday, 0});
    weekly.setByday(byWeekday);
    weekly.setBymonth(months);
    RecurrenceRule monthly = ruleOf(MonthlyFreq);
    monthly.setBymonthday(distinct(monthDays));
    monthly.setBymonth(months);
    return {steppedBy(step), weekly, monthly};
}

// What a rule gives of the days: those up to where its occurrences reach,
// and the days it gives besides them.
struct Cover
{
    RecurrenceRule rule;
    qsizetype daysGiven = 0;
    QList<CalendarDate> others;

    bool betterThan(const Cover &other) const
    {
        return daysGiven != other.daysGiven ? daysGiven > other.daysGiven : others.size() < other.others.size();
    }
    // None is better.
    bool givesJust(const QList<CalendarDate> &days) const { return daysGiven == days.size() && others.isEmpty(); }
};

// None where the rule misses one of the days it reaches to.
std::optional<Cover> coverOf(RecurrenceRule rule, const QList<CalendarDate> &days, const CalendarDate &from,
                             const CalendarDate &until, OV4WalkBudget &budget)
{
    rule.setCount(std::nullopt);
    rule.setUntil(days.constLast());
    if (!rule.recurs() || RecurrenceExpansion::refuses(rule))
        return std::nullopt;
    const RecurrenceExpansion::Result given = RecurrenceExpansion::recurrenceDates(rule, days.constFirst(), from, until);
    if (!given.dates)
        return std::nullopt;
    budget.spend(given.dates->size());
    const CalendarDate reach = given.eventsGeneratedToDate.isNull() ? days.constLast() : given.eventsGeneratedToDate;
    Cover cover{rule, 1, {}};
    qsizetype next = 1;
    for (const CalendarDate &date : *given.dates) {
        if (next < days.size() && days.at(next) < date)
            return std::nullopt;
        if (next < days.size() && days.at(next) == date)
            ++next;
        else
            cover.others.append(date);
    }
    if (next < days.size() && !days.at(next).isGreaterThanIgnoringTime(reach))
        return std::nullopt;
    cover.daysGiven = next;
    return cover;
}

} // namespace

std::optional<CoveringRule> CoveringRule::find(const QList<CalendarDate> &days, const QList<RecurrenceRule> &candidates,
                                               const CalendarDate &from, const CalendarDate &until,
                                               OV4WalkBudget &budget)
{
    std::optional<Cover> best;
    for (const RecurrenceRule &candidate : candidates + rulesOfTheDays(days)) {
        const std::optional<Cover> cover = coverOf(candidate, days, from, until, budget);
        if (budget.stopped())
            return std::nullopt;
        if (cover && (!best || cover->betterThan(*best)))
            best = cover;
        if (best && best->givesJust(days))
            break;
    }
    if (!best)
        return std::nullopt;
    CoveringRule found{best->rule, days.first(best->daysGiven)};
    found.rule.setUntil(found.days.constLast());
    found.rule.setExceptiondates(best->others);
    // What the series will make, told once more as it will be: a rule that
    // gives other days than these is not taken.
    const RecurrenceExpansion::Result made =
        RecurrenceExpansion::recurrenceDates(found.rule, found.days.constFirst(), from, until);
    if (!made.dates || *made.dates != found.days.mid(1))
        return std::nullopt;
    return found;
}
