// Occurrences generated per second for typical rules over a 10-year calendar.
#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRuleText.h"

#include <benchmark/benchmark.h>

namespace {

// The event starts on 1 January of the given year; the calendar shows 2010
// to the end of 2019, ending a day earlier every other round: the expansion
// answers a question asked again from the last answer, which would leave
// nothing to time.
void expandOverTenYears(benchmark::State &state, const char *ruleText, int eventYear)
{
    const std::optional<RecurrenceRule> rule =
        RecurrenceRuleText::ruleFromICalRepresentation(QString::fromLatin1(ruleText), ICalendarDateFormatter());
    const CalendarDate event(eventYear, 1, 1);
    const CalendarDate start(2010, 1, 1);
    const CalendarDate ends[] = {CalendarDate(2019, 12, 31), CalendarDate(2019, 12, 30)};
    qint64 occurrences = 0;
    qint64 round = 0;
    for (auto _ : state) {
        const RecurrenceExpansion::Result result =
            RecurrenceExpansion::recurrenceDates(*rule, event, start, ends[round++ % 2]);
        occurrences += result.dates->size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["occurrences"] = benchmark::Counter(double(occurrences), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(expandOverTenYears, daily, "RRULE:FREQ=DAILY", 2010);
BENCHMARK_CAPTURE(expandOverTenYears, weekly_mo_we_fr, "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR", 2010);
BENCHMARK_CAPTURE(expandOverTenYears, monthly_last_friday, "RRULE:FREQ=MONTHLY;BYDAY=-1FR", 2010);
BENCHMARK_CAPTURE(expandOverTenYears, monthly_last_weekday, "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", 2010);
BENCHMARK_CAPTURE(expandOverTenYears, yearly_fourth_of_july, "RRULE:FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=4", 2010);
BENCHMARK_CAPTURE(expandOverTenYears, weekly_every_other_tu_th, "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;WKST=MO", 2010);
BENCHMARK_CAPTURE(expandOverTenYears, yearly_week_20_monday, "RRULE:FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO;WKST=MO", 2010);
// Series begun long before the calendar: without a count the years before it
// are passed over, with one they are walked.
BENCHMARK_CAPTURE(expandOverTenYears, daily_since_1910, "RRULE:FREQ=DAILY", 1910);
BENCHMARK_CAPTURE(expandOverTenYears, daily_since_1910_counted, "RRULE:FREQ=DAILY;COUNT=50000", 1910);

BENCHMARK_MAIN();
