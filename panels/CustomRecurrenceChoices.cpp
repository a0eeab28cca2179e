/*
 * Translates between a recurrence rule and the settings of an editor with a page for each
 * frequency. fromRule() fills all pages, recurrenceValues() writes only the chosen page into a
 * value map, and recurrenceRuleFromValues() makes a rule of such a map. showsWholeRule() chains
 * the three and compares the outcome with the rule it began with. The start date matters
 * throughout: it supplies the ticks a rule does not give, and it decides which lists say nothing
 * new.
 */
#include "panels/CustomRecurrenceChoices.h"

#include "model/ModelConstants.h"
#include "model/RecurrenceValues.h"

#include <QString>

#include <algorithm>
#include <climits>

namespace {

// recurrenceValues() writes under these keys and recurrenceRuleFromValues() reads them, so both
// have to use the same constants.
const QString FrequencyKey = QStringLiteral("frequency");
const QString IntervalKey = QStringLiteral("interval");
const QString CountKey = QStringLiteral("count");
const QString UntilKey = QStringLiteral("until");
const QString WeekStartKey = QStringLiteral("weekstartday");
const QString BydayKey = QStringLiteral("byday");
const QString BymonthKey = QStringLiteral("bymonth");
const QString BymonthdayKey = QStringLiteral("bymonthday");
const QString ByyeardayKey = QStringLiteral("byyearday");

// Keeps an ordinal within -4 to 4 without 0: 0 (every such week day) becomes 1, 5 becomes 4 and -5
// becomes -4.
int clampedOrdinal(int ordinal)
{
    if (ordinal == 0)
        return 1;
    return std::clamp(ordinal, -4, 4);
}

// The ticks a grid opens with: the rule's list, or the start's own value
// when the rule has none (an empty grid would show no day at all).
QList<int> ticksOrStart(const QList<int> &list, bool fromList, int startValue)
{
    // For a start on the 9th, a monthly rule listing 1 and 15 opens the month grid with those two;
    // a weekly rule opens it with 9.
    if (fromList && !list.isEmpty())
        return list;
    return {startValue};
}

CustomRecurrenceChoices::Frequency frequencyOf(const RecurrenceRule &rule)
{
    // A rule that does not recur opens on the weekly page, while an unknown frequency ends up as
    // daily.
    if (!rule.recurs())
        return CustomRecurrenceChoices::Weekly;
    switch (rule.frequencyKind()) {
    case RecurrenceFrequency::Weekly:
        return CustomRecurrenceChoices::Weekly;
    case RecurrenceFrequency::Monthly:
        return CustomRecurrenceChoices::Monthly;
    case RecurrenceFrequency::Yearly:
        return CustomRecurrenceChoices::Yearly;
    case RecurrenceFrequency::Daily:
    case RecurrenceFrequency::Unknown:
        break;
    }
    return CustomRecurrenceChoices::Daily;
}

// Day numbers win over a week day when a rule has both. With byyearday 100 and no months, the
// style is WithinYear and the amount 100. With month 3 and a byday entry of ordinal -1, the style
// is WithinChosenMonths, the target is that entry's day and the amount -1. A rule without lists
// gives the start's week day and amount 1.
void readYearOffset(const RecurrenceRule &rule, const CalendarDate &start, CustomRecurrenceChoices &choices)
{
    const QList<RecurrenceByday> byday = rule.byday();
    choices.yearOnNumberedDay = !byday.isEmpty() || !rule.bymonthday().isEmpty() || !rule.byyearday().isEmpty();
    choices.yearOffsetStyle = !rule.byyearday().isEmpty() && rule.bymonth().isEmpty()
                                  ? CustomRecurrenceChoices::WithinYear
                                  : CustomRecurrenceChoices::WithinChosenMonths;
    if (!rule.byyearday().isEmpty() || !rule.bymonthday().isEmpty())
        choices.yearOffsetTargetDay = CustomRecurrenceChoices::DayNumberTarget;
    else
        choices.yearOffsetTargetDay = byday.isEmpty() ? start.dayOfWeek() : byday.first().day;

    if (choices.yearOffsetTargetDay != CustomRecurrenceChoices::DayNumberTarget)
        choices.yearOffsetAmount = byday.isEmpty() ? 1 : clampedOrdinal(byday.first().ordinal);
    else if (choices.yearOffsetStyle == CustomRecurrenceChoices::WithinYear)
        choices.yearOffsetAmount = rule.byyearday().value(0, 1);
    else
        choices.yearOffsetAmount = rule.bymonthday().value(0, 1);
}

// The rule without a list that holds only what its start already says
// (the start's week day, day of the month or month), which means what no
// list means: the editor writes such a list for a rule that ends, where a
// rule written elsewhere leaves it out.
RecurrenceRule withoutTheStartsOwnList(RecurrenceRule rule, const CalendarDate &start)
{
    switch (rule.frequencyKind()) {
    case RecurrenceFrequency::Weekly:
        // Only ordinal 0 matches: the first or last such week day of a period is another rule.
        if (rule.byday() == QList<RecurrenceByday>{{start.dayOfWeek(), 0}})
            rule.setByday({});
        break;
    case RecurrenceFrequency::Monthly:
        if (rule.byday().isEmpty() && rule.bymonthday() == QList<int>{start.dayOfMonth()})
            rule.setBymonthday({});
        break;
    case RecurrenceFrequency::Yearly:
        // A month list beside any day list stays, since it then says where those days are counted.
        if (rule.byday().isEmpty() && rule.bymonthday().isEmpty() && rule.byyearday().isEmpty()
            && rule.bymonth() == QList<int>{start.monthOfYear()})
            rule.setBymonth({});
        break;
    default:
        break;
    }
    return rule;
}

QVariant bydayValue(int day, int ordinal)
{
    return RecurrenceValues::bydayListValue({RecurrenceByday{day, ordinal}});
}

} // namespace

CustomRecurrenceChoices CustomRecurrenceChoices::fromRule(const RecurrenceRule &rule, const CalendarDate &start,
                                                          const CalendarDate &today)
{
    CustomRecurrenceChoices choices;
    choices.frequency = frequencyOf(rule);
    choices.interval = std::clamp(rule.interval().value_or(1), 1, MaximumInterval);
    // A positive count wins over an end date; a count of 0 or less is taken as none.
    if (rule.count().value_or(0) > 0) {
        choices.end = AfterCount;
        choices.count = std::min(*rule.count(), MaximumCount);
    } else if (!rule.until().isNull()) {
        choices.end = OnDate;
    }
    // Filled in even for a rule without an end date: with a start on 3 June and today 10 June it
    // is 10 June.
    choices.until = rule.until().isNull() ? std::max(today, start) : rule.until();

    const bool lists = rule.recurs() && !rule.isSimpleRecurrence();
    // Entries with an ordinal, such as the second of a week day, get no tick in the week grid.
    QList<int> everyWeekDay;
    for (const RecurrenceByday &entry : rule.byday())
        if (entry.ordinal == 0)
            everyWeekDay.append(entry.day);
    choices.weekDays = ticksOrStart(everyWeekDay, lists && choices.frequency == Weekly, start.dayOfWeek());
    choices.monthDays = ticksOrStart(rule.bymonthday(), lists && choices.frequency == Monthly, start.dayOfMonth());
    choices.months = ticksOrStart(rule.bymonth(), lists && choices.frequency == Yearly, start.monthOfYear());

    // Each page reads only a rule of its own frequency; the others open on the start.
    const QList<RecurrenceByday> byday = choices.frequency == Monthly ? rule.byday() : QList<RecurrenceByday>();
    // A rule with both day numbers and week days opens on the day numbers.
    choices.monthByOffset = choices.frequency == Monthly && rule.bymonthday().isEmpty() && !byday.isEmpty();
    choices.monthOffsetAmount = byday.isEmpty() ? 1 : clampedOrdinal(byday.first().ordinal);
    choices.monthOffsetTargetDay = byday.isEmpty() ? start.dayOfWeek() : byday.first().day;
    readYearOffset(choices.frequency == Yearly ? rule : RecurrenceRule(), start, choices);
    // Counted in the whole year, no month is ticked.
    if (choices.yearOffsetStyle == WithinYear && rule.bymonth().isEmpty())
        choices.months.clear();
    return choices;
}

QVariantMap CustomRecurrenceChoices::recurrenceValues(const QVariantMap &base, const CalendarDate &start,
                                                      Lists lists) const
{
    QVariantMap values = base;
    values.insert(IntervalKey, interval);
    // Plain means interval 1, no end and a caller that allows it. The frequency then says enough:
    // weekly on the start's week day writes no byday, while the same choice with interval 2 writes
    // it.
    bool plain = interval == 1 && lists == Lists::Plain;
    // Count and until are both inserted every time, the unused one as an invalid QVariant, so an
    // end left in the base does not survive beside the chosen one.
    values.insert(CountKey, end == AfterCount ? QVariant(count) : QVariant());
    values.insert(UntilKey, end == OnDate ? RecurrenceValues::dateValue(until) : QVariant());
    if (end != Never)
        plain = false;
    // A list holding only what the start already says is left out of a plain rule.
    const auto putList = [&](const QString &key, const QList<int> &ticks, int startValue) {
        // For a start on the 9th, a monthly choice with only 9 ticked writes no list while plain,
        // but bymonthday 9 once it has a count.
        if (ticks.isEmpty() || (plain && ticks == QList<int>{startValue}))
            return;
        values.insert(key, RecurrenceValues::intListValue(ticks));
    };

    switch (frequency) {
    case Daily:
        values.insert(FrequencyKey, QStringLiteral("daily"));
        break;
    case Weekly: {
        values.insert(FrequencyKey, QStringLiteral("weekly"));
        if (weekDays.isEmpty() || (plain && weekDays == QList<int>{start.dayOfWeek()}))
            break;
        QList<RecurrenceByday> days;
        for (int day : weekDays)
            days.append({day, 0});
        values.insert(BydayKey, RecurrenceValues::bydayListValue(days));
        break;
    }
    case Monthly:
        values.insert(FrequencyKey, QStringLiteral("monthly"));
        if (monthByOffset)
            values.insert(BydayKey, bydayValue(monthOffsetTargetDay, monthOffsetAmount));
        else
            putList(BymonthdayKey, monthDays, start.dayOfMonth());
        break;
    case Yearly:
        values.insert(FrequencyKey, QStringLiteral("yearly"));
        if (yearOnNumberedDay && yearOffsetStyle == WithinChosenMonths) {
            plain = false;
            // The numbered day needs months to count in: with none ticked, the start's.
            values.insert(BymonthKey, RecurrenceValues::intListValue(months.isEmpty() ? QList<int>{start.monthOfYear()}
                                                                                      : months));
        } else if (!yearOnNumberedDay) {
            putList(BymonthKey, months, start.monthOfYear());
        }
        if (!yearOnNumberedDay)
            break;
        // The amount is an ordinal beside a week day and a day number otherwise: 100 within the
        // year is written as byyearday 100, 15 within chosen months as bymonthday 15.
        if (yearOffsetTargetDay != DayNumberTarget)
            values.insert(BydayKey, bydayValue(yearOffsetTargetDay, yearOffsetAmount));
        else
            values.insert(yearOffsetStyle == WithinYear ? ByyeardayKey : BymonthdayKey,
                          RecurrenceValues::intListValue({yearOffsetAmount}));
        break;
    }
    return values;
}

// Sends the rule through the choices and back and compares the two. What the choices cannot hold
// is lost on the way: a monthly byday entry with ordinal 5 comes back as 4, so the answer is
// false.
bool CustomRecurrenceChoices::showsWholeRule(const RecurrenceRule &rule, const CalendarDate &start)
{
    if (!rule.recurs())
        return true;
    // fromRule() would show such a rule as daily.
    if (rule.frequencyKind() == RecurrenceFrequency::Unknown)
        return false;
    const CustomRecurrenceChoices choices = fromRule(rule, start, start);
    const auto sameRule = [&](Lists lists) {
        RecurrenceRule shown = recurrenceRuleFromValues(choices.recurrenceValues({}, start, lists));
        // The choices hold neither the first day of the week nor the exception dates; copied over,
        // they do not count as a difference.
        shown.setWeekstartday(rule.weekstartday());
        shown.setExceptiondates(rule.exceptiondates());
        // recurrenceValues() writes an interval every time, so the 1 filled in for a rule without
        // one is taken out again.
        if (!rule.interval())
            shown.setInterval(std::nullopt);
        // fromRule() reads such a count as none, so the rule's own value is put back before
        // comparing.
        if (rule.count().value_or(0) <= 0)
            shown.setCount(rule.count());
        return withoutTheStartsOwnList(shown, start) == withoutTheStartsOwnList(rule, start);
    };
    // A match in either way of writing the lists is enough.
    return sameRule(Lists::Plain) || sameRule(Lists::Exact);
}

// Sets a field only when its reader accepts the value; a refused one stays as a new RecurrenceRule
// has it, and the other fields are still read.
RecurrenceRule recurrenceRuleFromValues(const QVariantMap &values)
{
    RecurrenceRule rule;
    QString frequency;
    if (RecurrenceValues::readString(values.value(FrequencyKey), &frequency) && !frequency.isEmpty())
        rule.setFrequency(frequency);
    std::optional<int> number;
    if (RecurrenceValues::readOptionalInt(values.value(IntervalKey), 0, INT_MAX, &number))
        rule.setInterval(number);
    // Emptied between reads, so the interval cannot pass into the count if a reader leaves its
    // output alone.
    number.reset();
    if (RecurrenceValues::readOptionalInt(values.value(CountKey), INT_MIN, INT_MAX, &number))
        rule.setCount(number);
    number.reset();
    if (RecurrenceValues::readOptionalInt(values.value(WeekStartKey), 0, 6, &number))
        rule.setWeekstartday(number);
    CalendarDate until;
    if (RecurrenceValues::readDate(values.value(UntilKey), &until))
        rule.setUntil(until);
    QList<RecurrenceByday> byday;
    if (RecurrenceValues::readBydayList(values.value(BydayKey), &byday))
        rule.setByday(byday);
    QList<int> list;
    if (RecurrenceValues::readIntList(values.value(BymonthKey), &list))
        rule.setBymonth(list);
    list.clear();
    if (RecurrenceValues::readIntList(values.value(BymonthdayKey), &list))
        rule.setBymonthday(list);
    list.clear();
    if (RecurrenceValues::readIntList(values.value(ByyeardayKey), &list))
        rule.setByyearday(list);
    return rule;
}
