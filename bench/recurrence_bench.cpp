// Occurrences generated per second for typical rules over a 10-year calendar.
#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRuleText.h"

#include <benchmark/benchmark.h>

namespace {

void expandOverTenYears(benchmark::State &state, const char *ruleText)
{
    const std::optional<RecurrenceRule> rule =
        RecurrenceRuleText::ruleFromICalRepresentation(QString::fromLatin1(ruleText), ICalendarDateFormatter());
    const CalendarDate start(2010, 1, 1);
    const CalendarDate end(2019, 12, 31);
    qint64 occurrences = 0;
    for (auto _ : state) {
        const RecurrenceExpansion::Result result = RecurrenceExpansion::recurrenceDates(*rule, start, start, end);
        occurrences += result.dates->size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["occurrences"] = benchmark::Counter(double(occurrences), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(expandOverTenYears, daily, "RRULE:FREQ=DAILY");
BENCHMARK_CAPTURE(expandOverTenYears, weekly_mo_we_fr, "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR");
BENCHMARK_CAPTURE(expandOverTenYears, monthly_last_friday, "RRULE:FREQ=MONTHLY;BYDAY=-1FR");
BENCHMARK_CAPTURE(expandOverTenYears, monthly_last_weekday, "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1");
BENCHMARK_CAPTURE(expandOverTenYears, yearly_fourth_of_july, "RRULE:FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=4");

BENCHMARK_MAIN();
