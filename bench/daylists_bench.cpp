// The per-day event lists of a calendar of 10,000 events over two years, the
// benchmarks' mix (RealisticEvents):
// answering every day of the range cold, again warm, and after one event's
// date changed, and read back from the map a reopened document saved them
// in, each day checked against the events. The cold answer is compared with
// one linear pass over all events that reads what placing an event on its
// days needs. Last, the memory the lists hold for 100,000 all-day events that
// each span the year.
#include "bench/support/AlternatedRatio.h"
#include "bench/support/FastestTimes.h"
#include "bench/support/HeapInUse.h"
#include "bench/support/RealisticEvents.h"
#include "tests/tools/ToolDocuments.h"
#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"


#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>


namespace {

// Answers the same days again and again under different cache states, so that each benchmark times
// one way for the calendar's day lists to be filled. The benchmarks over the two years share one
// fixture and change it as they go, so each first puts the lists into the state it wants: emptied,
// filled, or filled and then disturbed by one edit. Setup stays outside the span of a StepUsage,
// whose figures go to FastestTimes under a step name. After the run, main looks the figures up by
// those same names, so a name changed in one place must change in the other.
constexpr int eventCount = 10000;
const CalendarDate firstDay(2024, 1, 1);
const CalendarDate lastDay(2025, 12, 31);

void record(benchmark::State &state, const char *step, const StepUsage::Figures &figures)
{
    FastestTimes::shared().recordUsage(state, step, figures);
}

// One calendar for all runs: the benchmarks' mix of events over two years.
struct Fixture
{
    // Both ends of the range count, hence the + 1: 2024 is a leap year, so days is 366 + 365 =
    // 731. The event that later moves is the one at index 5000 of those made.
    Fixture()
    {
        calendar = ToolDocuments::makeCalendar(document, firstDay, lastDay);
        const int days = lastDay.daysSinceDate(firstDay) + 1;
        const QList<CalendarEvent *> made =
            ToolDocuments::addEventLines(document, RealisticEvents::lines(RealisticEvents::make(eventCount, firstDay, days)));
        moved = made.at(eventCount / 2);
    }

    // Asks for each of the 731 days in turn, both ends included. The sizes are summed and handed
    // to DoNotOptimize so that the compiler cannot drop the work as unused.
    void answerEveryDay()
    {
        qint64 listed = 0;
        for (CalendarDate date = firstDay; date <= lastDay; date = date.dateByAddingOneDay()) {
            const DayEvents events = calendar->eventsForDate(date);
            listed += events.allDayEvents.size() + events.timedEvents.size();
        }
        benchmark::DoNotOptimize(listed);
    }

    CalendarDocument document;
    // Bound from document, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    OVManagedObjectContext &context = *document.managedObjectContext();
    Calendar *calendar = nullptr;
    CalendarEvent *moved = nullptr;
};

// Built at the first call. The benchmarks call it ahead of their loops, so making 10,000 events is
// in no round's time.
Fixture &fixture()
{
    static Fixture shared;
    return shared;
}

void BM_LinearPass(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Started before the fetch, so the pass is charged for getting the events as well as for
        // reading them.
        const StepUsage usage;
        FetchRequest request;
        request.entityName = QStringLiteral("Event");
        qint64 sum = 0;
        for (ManagedObject *object : f.context.executeFetchRequest(request)) {
            const auto *event = static_cast<const Event *>(object);
            // Three fields are read from each event, and the sum exists to keep those reads from
            // being optimised away.
            sum += event->allDay() + event->allDayStartDateInt().toInt() + event->allDayEndDateInt().toInt();
        }
        benchmark::DoNotOptimize(sum);
        record(state, "linear pass", usage.finish());
    }
}

void BM_Cold(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Emptied before the clock starts: a round pays for refilling the lists, not for dropping
        // them.
        f.calendar->invalidateEventsForDates();
        const StepUsage usage;
        f.answerEveryDay();
        record(state, "cold", usage.finish());
    }
}

void BM_Warm(benchmark::State &state)
{
    Fixture &f = fixture();
    // Fills the lists untimed, so that the first round is as warm as the later ones.
    f.answerEveryDay();
    for (auto _ : state) {
        const StepUsage usage;
        f.answerEveryDay();
        record(state, "warm", usage.finish());
    }
}

void BM_AfterOneDateChange(benchmark::State &state)
{
    Fixture &f = fixture();
    // With every day asked beforehand, what a round has to fetch comes from the date change alone.
    f.answerEveryDay();
    int step = 3;
    for (auto _ : state) {
        // The start goes three days on, then three days back, so the rounds do not drift along the
        // calendar. The change itself is not timed.
        f.moved->setStartDate(f.moved->startDate().dateByAddingDays(step));
        step = -step;
        // Read after the change and before the days are asked, so the growth measured below is the
        // number of days that had to be listed again. The counter is overwritten each round and
        // ends with the last round's number.
        const qsizetype held = f.calendar->dayEventCache().heldDayCount();
        const StepUsage usage;
        f.answerEveryDay();
        record(state, "after change", usage.finish());
        state.counters["days fetched again"] = double(f.calendar->dayEventCache().heldDayCount() - held);
        EventLoopTurn::finish();
    }
}

void BM_SavedMap(benchmark::State &state)
{
    Fixture &f = fixture();
    // The lists are emptied and filled again first, so the map taken for saving covers the whole
    // range.
    f.calendar->invalidateEventsForDates();
    f.answerEveryDay();
    CalendarDocument reopened;
    reopened.setDocumentSettings({{OVEventDateMap, f.calendar->eventDateMapForSave()}});
    f.calendar->setDocument(&reopened);
    for (auto _ : state) {
        // A new, empty cache each round, made before the clock starts; reusing one would time
        // loading into lists already held.
        CalendarDayEventCache lists(*f.calendar);
        const StepUsage usage;
        lists.loadEventDateMap();
        record(state, "saved map", usage.finish());
        state.counters["days read back"] = double(lists.heldDayCount());
    }
    // The reopened document is a local of this function, so the shared calendar has to let go of
    // it before it is destroyed.
    f.calendar->setDocument(nullptr);
}

// The worst case for held lists: every event on every day of the year.
constexpr int yearLongEventCount = 100000;
const char *const HeldMegabytes = "day lists held MB";

// Uses a context and calendar of its own, leaving the shared fixture alone. With 100,000 events on
// each of the 366 days of 2024, the lists come to 36.6 million entries.
void BM_YearLongEvents(benchmark::State &state)
{
    OVManagedObjectContext context;
    auto *calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
    const CalendarDate first(2024, 1, 1);
    const CalendarDate last(2024, 12, 31);
    calendar->setStartDate(first);
    calendar->setEndDate(last);
    Event::suppressAllEventsNeedsDisplay();
    for (int i = 0; i < yearLongEventCount; ++i) {
        auto *event = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->minimalSetupAfterInsert();
        event->setAllDay(true);
        event->setStartDateAndTime(first);
        event->setEndDateAndTime(last.endOfDay());
        event->setSearchableTitle(QStringLiteral("Year %1").arg(i));
    }
    Event::unsuppressAllEventsNeedsDisplay();
    // Lets the work left over from making the events finish here, rather than inside the timed
    // round.
    EventLoopTurn::finish();
    for (auto _ : state) {
        // The lists go before the heap is read, so the baseline holds the events but no day lists;
        // the difference taken after the round is what the lists added, in units of 1 << 20 bytes.
        calendar->invalidateEventsForDates();
        const size_t heapBefore = heapInUse();
        const StepUsage usage;
        qint64 listed = 0;
        for (CalendarDate date = first; date <= last; date = date.dateByAddingOneDay())
            listed += calendar->eventsForDate(date).allDayEvents.size();
        benchmark::DoNotOptimize(listed);
        record(state, "year-long days", usage.finish());
        FastestTimes::shared().keep(HeldMegabytes, double(heapInUse() - heapBefore) / (1 << 20));
    }
}

// UseManualTime makes the library take the time handed to the state instead of timing the loop
// body, which keeps the untimed steps inside the loops out of the results.
BENCHMARK(BM_LinearPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Cold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Warm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AfterOneDateChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SavedMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_YearLongEvents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // The cold answer may take at most three times as long as the linear pass.
    std::vector<AlternatedRatio> goals{
        {{"BM_Cold", "cold"}, {"BM_LinearPass", "linear pass"}, 3},
    };
    runBenchmarksWithRatioGoals<QApplication>(argc, argv, goals);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    times.printRatio("cold", "linear pass");
    times.printRatio("saved map", "cold");
    std::printf("day lists held for %d year-long events, every day asked: %.0f MB\n", yearLongEventCount,
                times.figure(HeldMegabytes).first);
    for (const AlternatedRatio &goal : goals)
        goal.print();
    return 0;
}
