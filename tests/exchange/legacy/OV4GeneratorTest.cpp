/*
 * Checks how generators of old events become recurrence rules, and that the resulting calendar
 * days agree with the days the generator itself walks through. Helpers build a generator that
 * steps by a duration or one limited by masks, and each test narrows it. The walk is the
 * reference: repetitions are expanded with RecurrenceExpansion and compared with it day by day.
 * Walks and repetitions each take a budget, which the helpers create anew for every call.
 */
#include "exchange/legacy/OV4GeneratorTranslation.h"
#include "exchange/legacy/OV4Repetition.h"
#include "exchange/legacy/readers/OV4Event.h"
#include "exchange/legacy/readers/OV4WalkBudget.h"
#include "model/ModelConstants.h"
#include "model/RecurrenceExpansion.h"
#include "support/CalendarDatePrinting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Bit n stands for the value n, so bitsFrom(1, 5) is 0x3e with bit 0 clear. The unsigned 1 allows
// bit 31, the highest that `last` may name.
quint32 bitsFrom(int first, int last)
{
    quint32 mask = 0;
    for (int bit = first; bit <= last; ++bit)
        mask |= 1u << bit;
    return mask;
}

// A generator without constraints stepping by `step` from `start`.
OV4Generator stepping(const OV4Duration &step, const CalendarDate &start, const CalendarDate &end = {})
{
    OV4Generator generator;
    generator.BaseDate = start;
    generator.Interval = step;
    // The range starts on the base date; tests that need a generator without a range clear this
    // field afterwards.
    generator.StartOfRange = start;
    generator.EndOfRange = end;
    return generator;
}

// A constrained generator that allows everything until narrowed.
OV4Generator constrained(int repeats, const CalendarDate &start, const CalendarDate &end = {})
{
    // The step is empty, so the frequency comes from the kind of repeat unless a test sets an
    // interval as well.
    OV4Generator generator = stepping({}, start, end);
    generator.hasConstraints = true;
    generator.eRepeats = repeats;
    generator.validMonths = quint16(bitsFrom(1, 12));
    generator.validWeekDays = quint16(bitsFrom(1, 7));
    // A day passes when either the mask from the start or the one from the end allows it. With
    // every date allowed here, a test for days counted from the end has to clear this mask first,
    // and the same goes for the weeks.
    generator.validDates = bitsFrom(1, 31);
    generator.validWeeks = quint16(bitsFrom(1, 5));
    return generator;
}

QList<CalendarDate> walk(const OV4Generator &generator, const CalendarDate &from, const CalendarDate &until)
{
    // A new budget for each walk keeps one case from using up the steps of the next.
    OV4WalkBudget budget;
    return generator.detachedEventDatesFrom(from, until, budget);
}

OV4Repetition repetitionOf(const OV4Event &event, const CalendarDate &eventDay, const CalendarDate &start,
                           const CalendarDate &end)
{
    OV4WalkBudget budget;
    return OV4Repetition::forEvent(event, eventDay, start, end, budget);
}

// Gives a braced list of dates its type, and its parentheses keep the commas from splitting the
// arguments of the EXPECT macros.
QList<CalendarDate> days(std::initializer_list<CalendarDate> dates)
{
    return QList<CalendarDate>(dates);
}

// The days the event is on in the calendar from `start` to `end`, as its
// series makes them: its own and its rule's, ascending.
QList<CalendarDate> daysOf(const OV4Repetition &repetition, const CalendarDate &start, const CalendarDate &end)
{
    // The start is put in by hand, so the expansion must not return it again, or the comparisons
    // would fail on the duplicate. It is added even when it lies before `start`; callers that mind
    // remove it.
    QList<CalendarDate> made{repetition.start};
    // Without a rule the event is on its start day alone.
    if (repetition.rule)
        made += RecurrenceExpansion::recurrenceDates(*repetition.rule, repetition.start, start, end)
                    .dates.value_or(QList<CalendarDate>());
    return made;
}

// A Wednesday, which is bit 4 in the weekday masks, where Sunday is bit 1.
const CalendarDate March3(2004, 3, 3);

} // namespace

TEST(OV4Generator, TranslatesStepsAsTheOldProgramMappedThem)
{
    // An interval of nullopt means that the rule carries none, which differs from 1: one month
    // gives none, seven days gives 1. Parts of a step can get lost, as one year and six months
    // becomes plain yearly, or be turned into days, as one month and three days becomes 31 + 3 =
    // 34. Constrained generators take the frequency from their kind of repeat, with interval 1.
    const struct
    {
        const char *name;
        OV4Generator generator;
        QString frequency;
        std::optional<int> interval;
    } cases[] = {
        {"14 days", stepping({.days = 14}, March3), WeeklyFreq, 2},
        {"7 days", stepping({.days = 7}, March3), WeeklyFreq, 1},
        {"-14 days", stepping({.days = -14}, March3), WeeklyFreq, std::nullopt},
        {"3 days", stepping({.days = 3}, March3), DailyFreq, 3},
        {"1 month", stepping({.months = 1}, March3), MonthlyFreq, std::nullopt},
        {"3 months", stepping({.months = 3}, March3), MonthlyFreq, 3},
        {"12 months", stepping({.months = 12}, March3), YearlyFreq, std::nullopt},
        {"1 year 6 months", stepping({.years = 1, .months = 6}, March3), YearlyFreq, std::nullopt},
        {"2 years", stepping({.years = 2}, March3), YearlyFreq, 2},
        {"1 month 3 days", stepping({.months = 1, .days = 3}, March3), DailyFreq, 34},
        {"nothing", stepping({}, March3), NoFreq, std::nullopt},
        {"12 hours", stepping({.hours = 12}, March3), NoFreq, std::nullopt},
        {"constrained weekly", constrained(OV4Generator::Weekly, March3), WeeklyFreq, 1},
        {"constrained monthly", constrained(OV4Generator::Monthly, March3), MonthlyFreq, 1},
        {"constrained specific months", constrained(OV4Generator::SpecificMonths, March3), YearlyFreq, 1},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const RecurrenceRule rule = populateRecurrence(test.generator);
        EXPECT_EQ(rule.frequency(), test.frequency);
        EXPECT_EQ(rule.interval(), test.interval);
        // The end of a translated rule is given by its until date, not by a number of occurrences.
        EXPECT_FALSE(rule.count());
    }

    OV4Generator noInterval = stepping({}, March3, CalendarDate(2004, 5, 1));
    // Removing the interval is not the same as a zero step. The rule no longer recurs, but it
    // still takes over the end of the range.
    noInterval.Interval.reset();
    EXPECT_FALSE(populateRecurrence(noInterval).recurs());
    EXPECT_EQ(populateRecurrence(noInterval).until(), CalendarDate(2004, 5, 1));

    // An interval that is set overrides the monthly repeat. Twelve months gives yearly with an
    // explicit 1 here, where the unconstrained step above gives no interval, and a step in days
    // leaves no frequency at all.
    OV4Generator monthlySteps = constrained(OV4Generator::Monthly, March3);
    for (const auto &[step, frequency, interval] :
         {std::tuple{OV4Duration{.months = 3}, MonthlyFreq, 3}, std::tuple{OV4Duration{.months = 12}, YearlyFreq, 1},
          std::tuple{OV4Duration{.years = 2}, YearlyFreq, 2}, std::tuple{OV4Duration{.days = 2}, NoFreq, 0}}) {
        monthlySteps.Interval = step;
        EXPECT_EQ(populateRecurrence(monthlySteps).frequency(), frequency);
        // The 0 paired with NoFreq only fills the tuple and is not compared.
        if (frequency != NoFreq) {
            EXPECT_EQ(populateRecurrence(monthlySteps).interval(), interval);
        }
    }
}

TEST(OV4Generator, ConstraintsDecideWhetherARuleCanStandForIt)
{
    const auto with = [](auto change) {
        // The base date matters: day 14 falls just outside bitsFrom(1, 13) and July just outside
        // bitsFrom(1, 6).
        OV4Generator generator = constrained(OV4Generator::SpecificMonths, CalendarDate(2004, 7, 14));
        change(generator);
        return generator;
    };
    // For repeats in specific months the base date's own month and day have to be allowed. Bit 0
    // rules out translation in the masks tried here, and a week start of 1 fails the same test
    // because its bit 0 is set, while 2 passes. Weekly repeats ignore the dates, so an empty date
    // mask does no harm there.
    const struct
    {
        const char *name;
        OV4Generator generator;
        bool translatable;
    } cases[] = {
        {"no constraints", stepping({.days = 3}, March3), true},
        {"14 July, its month and day allowed", with([](OV4Generator &) {}), true},
        {"the 14th not allowed", with([](OV4Generator &g) { g.validDates = bitsFrom(1, 13); }), false},
        {"July not allowed", with([](OV4Generator &g) { g.validMonths = quint16(bitsFrom(1, 6)); }), false},
        {"bit 0 of the dates", with([](OV4Generator &g) { g.validDates |= 1; }), false},
        {"bit 0 of the months", with([](OV4Generator &g) { g.validMonths |= 1; }), false},
        {"bit 0 of the weeks from the end", with([](OV4Generator &g) { g.validWeeksFromEnd |= 1; }), false},
        // The old program tested the week start's bit 0 as it did the masks'.
        {"weeks from Sunday, given as 1", with([](OV4Generator &g) { g.validWeeksInclude = 1; }), false},
        {"weeks from Monday", with([](OV4Generator &g) { g.validWeeksInclude = 2; }), true},
        {"custom repeats", with([](OV4Generator &g) { g.eRepeats = OV4Generator::CustomRepeat; }), false},
        {"weekly", with([](OV4Generator &g) { g.eRepeats = OV4Generator::Weekly; g.validDates = 0; }), true},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.generator.canTranslateRecurrence(), test.translatable);
    }
}

TEST(OV4Generator, StepsThroughItsRange)
{
    const CalendarDate from(2004, 1, 1);
    const CalendarDate until(2004, 12, 31);
    OV4Generator noRange = stepping({.days = 7}, March3);
    // The base date stays set, so the empty result shows that the walk needs the start of the
    // range.
    noRange.StartOfRange = {};
    // Both the first day asked for and the end of the range are included. From 31 January, one
    // month leads to 31 February, which carries over to 2 March in 2004; the next steps are 2
    // April and 2 May, and the last is past the end on 1 May. A step that does not move forward
    // gives the start once and stops, which keeps the walk finite.
    const struct
    {
        const char *name;
        OV4Generator generator;
        CalendarDate from;
        QList<CalendarDate> dates;
    } cases[] = {
        {"weekly to the range's end", stepping({.days = 7}, March3, CalendarDate(2004, 3, 17)), from,
         days({March3, CalendarDate(2004, 3, 10), CalendarDate(2004, 3, 17)})},
        {"from a later day", stepping({.days = 7}, March3, CalendarDate(2004, 3, 17)), CalendarDate(2004, 3, 10),
         days({CalendarDate(2004, 3, 10), CalendarDate(2004, 3, 17)})},
        // A day the month lacks carries over, and the next step starts from there.
        {"monthly from 31 January", stepping({.months = 1}, CalendarDate(2004, 1, 31), CalendarDate(2004, 5, 1)), from,
         days({CalendarDate(2004, 1, 31), CalendarDate(2004, 3, 2), CalendarDate(2004, 4, 2)})},
        {"a zero step", stepping({}, March3), from, days({March3})},
        {"a step back", stepping({.days = -7}, March3), from, days({March3})},
        {"without range dates", noRange, from, {}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(walk(test.generator, test.from, until), test.dates);
    }
}

// A day has to pass the month, weekday, date and week masks together. In the masks from the end,
// bit 1 is the last day or week and bit 2 the one before it, so in March bit 2 of the dates is the
// 30th.
TEST(OV4Generator, ConstrainedWalksTakeTheDaysAllMasksAllow)
{
    const CalendarDate from(2004, 3, 1);
    const CalendarDate until(2004, 3, 31);
    const auto with = [&](auto change) {
        // The range starts on the first day asked for and has no end, so the walk is bounded by
        // `until` unless a case narrows the range.
        OV4Generator generator = constrained(OV4Generator::Weekly, from);
        change(generator);
        return generator;
    };
    // March 2004 begins on a Monday and has 31 days.
    const struct
    {
        const char *name;
        OV4Generator generator;
        QList<CalendarDate> dates;
    } cases[] = {
        {"Wednesdays", with([](OV4Generator &g) { g.validWeekDays = 1 << 4; }),
         days({CalendarDate(2004, 3, 3), CalendarDate(2004, 3, 10), CalendarDate(2004, 3, 17), CalendarDate(2004, 3, 24),
               CalendarDate(2004, 3, 31)})},
        {"the last day", with([](OV4Generator &g) { g.validDates = 0; g.validFromEnd = 1 << 1; }),
         days({CalendarDate(2004, 3, 31)})},
        {"the 1st or the second-last day",
         with([](OV4Generator &g) { g.validDates = 1 << 1; g.validFromEnd = 1 << 2; }),
         days({CalendarDate(2004, 3, 1), CalendarDate(2004, 3, 30)})},
        // Weeks begin on Sunday: the first week is 1 ... 6 March.
        {"Mondays of the second week", with([](OV4Generator &g) { g.validWeekDays = 1 << 2; g.validWeeks = 1 << 2; }),
         days({CalendarDate(2004, 3, 8)})},
        // Weeks begin on Monday: the first week is 1 ... 7 March.
        {"Sundays of the first week from Monday",
         with([](OV4Generator &g) { g.validWeekDays = 1 << 1; g.validWeeks = 1 << 1; g.validWeeksInclude = 2; }),
         days({CalendarDate(2004, 3, 7)})},
        {"Tuesdays of the last week", with([](OV4Generator &g) { g.validWeekDays = 1 << 3; g.validWeeks = 0; g.validWeeksFromEnd = 1 << 1; }),
         days({CalendarDate(2004, 3, 30)})},
        {"not in March", with([](OV4Generator &g) { g.validMonths = 1 << 4; }), {}},
        {"ending with its range", with([](OV4Generator &g) { g.validWeekDays = 1 << 4; g.EndOfRange = CalendarDate(2004, 3, 12); }),
         days({CalendarDate(2004, 3, 3), CalendarDate(2004, 3, 10)})},
        {"beginning with its range", with([](OV4Generator &g) { g.validWeekDays = 1 << 4; g.StartOfRange = CalendarDate(2004, 3, 20); }),
         days({CalendarDate(2004, 3, 24), CalendarDate(2004, 3, 31)})},
    };
    // The start of the week moves the limits of each week. Counted from Sunday, 7 March opens the
    // second week and Monday the 8th belongs to it; counted from Monday, the same 7 March closes
    // the first. The last week runs from 28 to 31 March, so its Tuesday is the 30th.
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(walk(test.generator, from, until), test.dates);
    }
}

TEST(OV4Generator, EventDatesLeaveOutNormalAndDeletedInstances)
{
    OV4Event event;
    // The weekly walk gives 3, 10, 17, 24 and 31 March, the fortnightly one 10 and 24 March again.
    // Days found by both appear once, in ascending order.
    event.iterators = {stepping({.days = 7}, March3, CalendarDate(2004, 3, 31)),
                       stepping({.days = 14}, CalendarDate(2004, 3, 10), CalendarDate(2004, 3, 31))};
    // Normal takes out 3 March and DeletedToo takes out the 17th. Deleted and Iterated take
    // nothing out, so the 24th and the 31st stay.
    event.instances = {{OV4Instance::Normal, 0, 0, March3},
                       {OV4Instance::DeletedToo, 0, 0, CalendarDate(2004, 3, 17)},
                       {OV4Instance::Deleted, 0, 0, CalendarDate(2004, 3, 24)},
                       {OV4Instance::Iterated, 0, 0, CalendarDate(2004, 3, 31)}};
    OV4WalkBudget budget;
    EXPECT_EQ(event.detachedEventDatesFrom(CalendarDate(2004, 1, 1), CalendarDate(2004, 12, 31), budget),
              days({CalendarDate(2004, 3, 10), CalendarDate(2004, 3, 24), CalendarDate(2004, 3, 31)}));
}

// Whatever rule an old event takes in the calendar, its own or one that
// gives more days less those taken out, its days there are exactly those
// of the old program's walk; its own only where that gives them alone.
TEST(OV4Generator, RulesAreTakenOnlyWhereTheyGiveTheWalksDays)
{
    // Three years leave room for a second and third yearly date and for the two-year step to come
    // round once.
    const CalendarDate start(2004, 1, 1);
    const CalendarDate end(2006, 12, 31);
    // The base date and the allowed weekdays are given separately, so the mask can allow more days
    // than the one the base date falls on.
    const auto weeklyOn = [](const CalendarDate &base, quint16 weekDays) {
        OV4Generator generator = constrained(OV4Generator::Weekly, base);
        generator.validWeekDays = weekDays;
        return generator;
    };
    OV4Generator july14 = constrained(OV4Generator::SpecificMonths, CalendarDate(2004, 7, 14));
    july14.validMonths = 1 << 7;
    july14.validDates = 1 << 14;
    OV4Generator untranslatable = weeklyOn(March3, 1 << 4);
    // The days walked are the same as for the plain Wednesdays; only the kind of repeat prevents a
    // translation.
    untranslatable.eRepeats = OV4Generator::CustomRepeat;
    // One year and six months shows why a translated rule cannot be used unchecked: the walk goes
    // from 3 March 2004 to 3 September 2005, while a yearly rule would give 3 March 2005. Where
    // byRule is false a rule is still required, but only its days are compared.
    const struct
    {
        const char *name;
        OV4Generator generator;
        bool byRule;
    } cases[] = {
        {"14 days", stepping({.days = 14}, March3), true},
        {"3 days until June", stepping({.days = 3}, March3, CalendarDate(2004, 6, 1)), true},
        {"1 month from the 15th", stepping({.months = 1}, CalendarDate(2004, 1, 15)), true},
        {"3 months", stepping({.months = 3}, CalendarDate(2004, 2, 10)), true},
        {"12 months", stepping({.months = 12}, March3), true},
        {"2 years", stepping({.years = 2}, March3), true},
        {"Wednesdays from a Wednesday", weeklyOn(March3, 1 << 4), true},
        {"14 July every year", july14, true},
        {"1 month from the 31st", stepping({.months = 1}, CalendarDate(2004, 1, 31)), false},
        {"1 year 6 months", stepping({.years = 1, .months = 6}, March3), false},
        {"1 month 3 days", stepping({.months = 1, .days = 3}, March3), false},
        {"Mondays and Wednesdays", weeklyOn(March3, (1 << 2) | (1 << 4)), false},
        {"untranslatable", untranslatable, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        OV4Event event;
        event.iterators = {test.generator};
        // The event has no instances, so its date is the generator's base date.
        const CalendarDate eventDay = event.eventDate().beginningOfDay();
        QList<CalendarDate> walked = walk(test.generator, start, end);
        // The event's own day is taken out so that the assertion proves there is another day to
        // repeat on. It is put back exactly once before the comparison.
        walked.removeAll(eventDay);
        ASSERT_FALSE(walked.isEmpty());

        const OV4Repetition repetition = repetitionOf(event, eventDay, start, end);
        ASSERT_TRUE(repetition.rule);
        if (test.byRule)
            EXPECT_EQ(*repetition.rule, *populateRecurrence(event));
        walked.append(eventDay);
        // The day was appended at the end, while the expanded days are expected in ascending
        // order.
        std::sort(walked.begin(), walked.end());
        EXPECT_EQ(daysOf(repetition, start, end), walked);
    }
}

TEST(OV4Generator, AnUntranslatableEventRepeatsOnItsOtherDays)
{
    OV4Generator generator = constrained(OV4Generator::CustomRepeat, March3, CalendarDate(2004, 3, 17));
    generator.validWeekDays = 1 << 4;
    OV4Event event;
    event.iterators = {generator};
    // Guards the premise: if this event could be translated, the checks below would no longer
    // cover the other way of making a rule.
    ASSERT_FALSE(event.canTranslateRecurrence());
    const OV4Repetition repetition =
        repetitionOf(event, March3, CalendarDate(2004, 1, 1), CalendarDate(2004, 12, 31));
    ASSERT_TRUE(repetition.rule);
    // The event's own day remains the start, and the rule has to supply only 10 and 17 March.
    EXPECT_EQ(repetition.start, March3);
    EXPECT_EQ(daysOf(repetition, CalendarDate(2004, 1, 1), CalendarDate(2004, 12, 31)),
              days({March3, CalendarDate(2004, 3, 10), CalendarDate(2004, 3, 17)}));
}

// An event whose own day is before the calendar is on the days it has in
// the calendar and on no other there, by its own rule where that gives
// them, else from the first of them, or on the one alone.
TEST(OV4Generator, AnEventBeforeTheCalendarIsOnItsDaysInIt)
{
    // The base dates in the cases are in 2003, before this first day. 400 days from 1 October 2003
    // is 4 November 2004, and so is 13 months and then 3 days. One month and three days from 1
    // November 2003 goes through 4 December to 7 January, 10 February and 13 March.
    const CalendarDate start(2004, 1, 1);
    const CalendarDate end(2004, 12, 31);
    const struct
    {
        const char *name;
        OV4Generator generator;
        QList<CalendarDate> days;
    } cases[] = {
        {"one day in the calendar, by its own rule", stepping({.days = 400}, CalendarDate(2003, 10, 1)),
         days({CalendarDate(2004, 11, 4)})},
        {"one day in the calendar, no rule of its own", stepping({.months = 13, .days = 3}, CalendarDate(2003, 10, 1)),
         days({CalendarDate(2004, 11, 4)})},
        {"three days in the calendar, no rule of its own",
         stepping({.months = 1, .days = 3}, CalendarDate(2003, 11, 1)),
         days({CalendarDate(2004, 1, 7), CalendarDate(2004, 2, 10), CalendarDate(2004, 3, 13)})},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        OV4Generator generator = test.generator;
        // Ends the range on the last expected day; without this the third case would continue into
        // April.
        generator.EndOfRange = test.days.constLast();
        OV4Event event;
        event.iterators = {generator};
        const OV4Repetition repetition = repetitionOf(event, generator.BaseDate, start, end);
        QList<CalendarDate> inCalendar = daysOf(repetition, start, end);
        // The series may start on the event's own day in 2003, which daysOf puts in whatever the
        // limits. Only days within the calendar are compared.
        inCalendar.removeIf([&start](const CalendarDate &day) { return day < start; });
        EXPECT_EQ(inCalendar, test.days);
    }
}

// March 2024 begins on a Friday and June 2024 on a Saturday: with weeks from
// Sunday each touches six weeks, and their last days are in the sixth.
TEST(OV4Generator, TheSixthWeekOfAMonthIsSelectable)
{
    const auto with = [](auto change) {
        // Weeks 1 to 5 are the highest bits set in any case, so the days of a sixth week have to
        // be let in by these.
        OV4Generator generator = constrained(OV4Generator::Weekly, CalendarDate(2024, 1, 1));
        change(generator);
        return generator;
    };
    // In March 2024 the 1st and 2nd form the first week, the 3rd opens the second and the 31st the
    // sixth. Counted from the end, the 1st is in turn in the sixth week, which the last case
    // checks.
    const struct
    {
        const char *name;
        OV4Generator generator;
        QList<CalendarDate> lastDays;
    } cases[] = {
        {"every day, weeks 1 to 5", with([](OV4Generator &) {}), days({CalendarDate(2024, 3, 31), CalendarDate(2024, 6, 30)})},
        {"every Sunday", with([](OV4Generator &g) { g.validWeekDays = 1 << 1; }),
         days({CalendarDate(2024, 3, 31), CalendarDate(2024, 6, 30)})},
        {"the last day of the month", with([](OV4Generator &g) { g.validDates = 0; g.validFromEnd = 1 << 1; }),
         days({CalendarDate(2024, 3, 31), CalendarDate(2024, 6, 30)})},
        {"the first day, weeks from the end 1 to 5",
         with([](OV4Generator &g) { g.validDates = 1 << 1; g.validWeeks = 0; g.validWeeksFromEnd = quint16(bitsFrom(1, 5)); }),
         days({CalendarDate(2024, 3, 1), CalendarDate(2024, 6, 1)})},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const QList<CalendarDate> walked = walk(test.generator, CalendarDate(2024, 1, 1), CalendarDate(2024, 12, 31));
        // Only these days are looked for; the walk may contain others.
        for (const CalendarDate &day : test.lastDays)
            EXPECT_TRUE(walked.contains(day)) << day.dateOnlyInt();
    }
}

TEST(OV4Generator, WeeklyStepsWithoutARangeRepeatWithoutEnd)
{
    OV4Event event;
    event.iterators = {stepping({.days = 7}, March3)};
    // A walk without a start of range gives no days, as tested above, so the repetition here has
    // to come from the translated step and not from walked days.
    event.iterators.first().StartOfRange = {};
    const OV4Repetition repetition =
        repetitionOf(event, March3, CalendarDate(2004, 1, 1), CalendarDate(2004, 12, 31));
    ASSERT_TRUE(repetition.rule);
    EXPECT_EQ(repetition.rule->frequency(), WeeklyFreq);
    // No until date and no exceptions: the rule runs on past the end of the calendar passed in.
    EXPECT_TRUE(repetition.rule->until().isNull());
    EXPECT_TRUE(repetition.rule->exceptiondates().isEmpty());
}

// A range from year 1 to 9999 is walked over the calendar's days only: far
// fewer steps than the days from year 1.
TEST(OV4Generator, ALongRangeIsWalkedOverTheAskedDaysOnly)
{
    const OV4Generator daily = stepping({.days = 1}, CalendarDate(1, 1, 1), CalendarDate(9999, 12, 31));
    // 400 steps cover the 366 days of the leap year 2008 with little to spare. Stepping there from
    // year 1 would take more than 730,000, so the walk has to jump close to the first day asked
    // for.
    OV4WalkBudget budget(400);
    EXPECT_EQ(daily.detachedEventDatesFrom(CalendarDate(2008, 1, 1), CalendarDate(2008, 12, 31), budget).size(), 366);
}
