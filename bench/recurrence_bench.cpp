// The days typical rules repeat on over a 10-year calendar, worked out by
// the model's expansion and by libical's iterator over the same rule, start
// and range, as an importer that used libical would ask it: from the range's
// start where libical can begin there (no COUNT), else walked from the
// event's start. Each shape's goal: the expansion at least 20 times as fast.
// Both must give the same days, or the shape's benchmark fails. libical's
// first round in a process also sets up the calendars it works with (about
// 2 ms here), so the fastest rounds' ratios are printed too.
#include "bench/support/AlternatedRatio.h"
#include "bench/support/FastestTimes.h"
#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRuleText.h"


#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Shape
{
    std::string name;
    std::string rule; // without its "RRULE:"
    int eventYear;
    // Made from the name.
    std::string libicalStep = {};
    std::string modelBenchmark = {};
    std::string libicalBenchmark = {};
};

const std::vector<Shape> &shapes()
{
    static const std::vector<Shape> all = [] {
        std::vector<Shape> made{
            {"daily", "FREQ=DAILY", 2010},
            {"weekly mo we fr", "FREQ=WEEKLY;BYDAY=MO,WE,FR", 2010},
            {"monthly last friday", "FREQ=MONTHLY;BYDAY=-1FR", 2010},
            {"monthly last weekday", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", 2010},
            {"yearly fourth of july", "FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=4", 2010},
            {"weekly every other tu th", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;WKST=MO", 2010},
            {"yearly week 20 monday", "FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO;WKST=MO", 2010},
            // Series begun long before the calendar: without a count the
            // years before it are passed over, with one they are walked.
            {"daily since 1910", "FREQ=DAILY", 1910},
            {"daily since 1910 counted", "FREQ=DAILY;COUNT=50000", 1910},
        };
        for (Shape &shape : made) {
            std::string word = shape.name;
            std::replace(word.begin(), word.end(), ' ', '_');
            shape.libicalStep = "libical " + shape.name;
            shape.modelBenchmark = "model/" + word;
            shape.libicalBenchmark = "libical/" + word;
        }
        return made;
    }();
    return all;
}

constexpr int RangeStartYear = 2010;
constexpr int Rounds = 20;

// The calendar ends a day earlier every other round: the expansion answers a
// question asked again from its last answer, which would leave nothing to time.
CalendarDate rangeEnd(int round)
{
    return round % 2 == 0 ? CalendarDate(2019, 12, 31) : CalendarDate(2019, 12, 30);
}

// As a file gives a date, which libical's iterator steps through as dates.
icaltimetype icalDate(const CalendarDate &date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth());
    return icaltime_from_string(text);
}

QList<CalendarDate> expandedByModel(const RecurrenceRule &rule, const Shape &shape, int round)
{
    return RecurrenceExpansion::recurrenceDates(rule, CalendarDate(shape.eventYear, 1, 1),
                                                CalendarDate(RangeStartYear, 1, 1), rangeEnd(round))
        .dates.value_or(QList<CalendarDate>());
}

std::vector<icaltimetype> expandedByLibical(const icalrecurrencetype &rule, const Shape &shape, int round)
{
    const icaltimetype eventStart = icalDate(CalendarDate(shape.eventYear, 1, 1));
    const icaltimetype first = icalDate(CalendarDate(RangeStartYear, 1, 1));
    const icaltimetype last = icalDate(rangeEnd(round));
    std::vector<icaltimetype> days;
    icalrecur_iterator *iterator = icalrecur_iterator_new(rule, eventStart);
    if (!iterator)
        return days;
    if (icaltime_compare(first, eventStart) > 0)
        icalrecur_iterator_set_start(iterator, first); // refused for a rule with a count, which is walked
    for (icaltimetype day = icalrecur_iterator_next(iterator);
         !icaltime_is_null_time(day) && icaltime_compare(day, last) <= 0; day = icalrecur_iterator_next(iterator)) {
        // The event's own day is the event, not one of the days it repeats on.
        if (icaltime_compare(day, first) >= 0 && icaltime_compare(day, eventStart) > 0)
            days.push_back(day);
    }
    icalrecur_iterator_free(iterator);
    return days;
}

void checkAgreement(benchmark::State &state, const RecurrenceRule &rule, const icalrecurrencetype &icalRule,
                    const Shape &shape)
{
    std::vector<int> model;
    for (const CalendarDate &date : expandedByModel(rule, shape, 0))
        model.push_back(date.dateOnlyInt());
    std::vector<int> libical;
    for (const icaltimetype &day : expandedByLibical(icalRule, shape, 0))
        libical.push_back(day.year * 10000 + day.month * 100 + day.day);
    if (model != libical || model.empty())
        state.SkipWithError(("the model gives " + std::to_string(model.size()) + " days, libical " +
                             std::to_string(libical.size()) + ", not all the same")
                                .c_str());
}

void BM_Model(benchmark::State &state, const Shape &shape)
{
    const std::optional<RecurrenceRule> rule = RecurrenceRuleText::ruleFromICalRepresentation(
        QString::fromStdString("RRULE:" + shape.rule), ICalendarDateFormatter());
    if (!rule) {
        state.SkipWithError("the rule was not read");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        const StepUsage usage;
        benchmark::DoNotOptimize(expandedByModel(*rule, shape, round++));
        FastestTimes::shared().recordUsage(state, shape.name.c_str(), usage.finish());
    }
    checkAgreement(state, *rule, icalrecurrencetype_from_string(shape.rule.c_str()), shape);
}

void BM_Libical(benchmark::State &state, const Shape &shape)
{
    const icalrecurrencetype rule = icalrecurrencetype_from_string(shape.rule.c_str());
    int round = 0;
    for (auto _ : state) {
        const StepUsage usage;
        benchmark::DoNotOptimize(expandedByLibical(rule, shape, round++));
        FastestTimes::shared().recordUsage(state, shape.libicalStep.c_str(), usage.finish());
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<AlternatedRatio> goals;
    for (const Shape &shape : shapes()) {
        for (const auto &[name, run] : {std::pair{&shape.modelBenchmark, &BM_Model},
                                        std::pair{&shape.libicalBenchmark, &BM_Libical}})
            benchmark::RegisterBenchmark(name->c_str(), run, shape)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(Rounds);
        goals.push_back({{shape.modelBenchmark.c_str(), shape.name.c_str()},
                         {shape.libicalBenchmark.c_str(), shape.libicalStep.c_str()},
                         1.0 / 20});
    }
    runBenchmarksWithRatioGoals(argc, argv, goals);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    for (const Shape &shape : shapes())
        times.printRatio(shape.name.c_str(), shape.libicalStep.c_str());
    for (const AlternatedRatio &goal : goals)
        goal.print();
    return 0;
}
