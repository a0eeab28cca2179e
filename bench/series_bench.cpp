// 500 repeating series (daily, weekly, monthly and yearly in turn) in a
// two-year calendar, all brought up to date by a change of the calendar's end
// date: occurrences of the changed calendar per second, the store insertions
// and deletions included. Goal: at least 1,000,000 occurrences per second.
// Beside it, the rate of making every series afresh (a change of each rule),
// and what one generated occurrence costs to make and keeps held once its
// turn has ended: goal at most 500 bytes and 1 us.
#include "bench/support/HeapInUse.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "model/Recurrence.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"
#include "platform/values/Clock.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int seriesCount = 500;
// The best occurrences per second of each benchmark.
std::map<std::string, double> bestRates;
// What the fastest making of every series afresh cost per occurrence.
double bytesPerOccurrence = 0;
double nanosecondsPerOccurrence = 0;

struct SeriesDocument
{
    SeriesDocument()
    {
        const ScopedClock clock(CalendarDate(2008, 1, 15));
        context.setUndoManager(&undoManager);
        context.insertNewObject(QStringLiteral("Calendar"));
        calendar = context.rootCalendar();
        calendar->setStartDate(CalendarDate(2008, 1, 1));
        calendar->setEndDate(CalendarDate(2009, 11, 30));
        const QString frequencies[] = {DailyFreq, WeeklyFreq, MonthlyFreq, YearlyFreq};
        for (int i = 0; i < seriesCount; ++i) {
            auto *event = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
            event->minimalSetupAfterInsert();
            const CalendarDate start = CalendarDate(2008, 1, 1 + i % 28, 8 + i % 10, 0);
            event->setStartDateAndTime(start);
            event->setEndDateAndTime(start.dateByAddingComponents(0, 0, 0, 1, 0, 0));
            event->setTitleAttributedString(AttributedString(QStringLiteral("Series %1").arg(i)));
            event->setUserVerifyBeforeChanges(true);
            event->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), frequencies[i % 4]}});
        }
        EventLoopTurn::finish();
        undoManager.removeAllActions();
    }

    qint64 occurrenceCount() const
    {
        qint64 count = 0;
        for (ManagedObject *event : calendar->internal_calendarEvents())
            count += static_cast<CalendarEvent *>(event)->ovRecurringEvents().size();
        return count;
    }

    UndoManager undoManager;
    OVManagedObjectContext context;
    Calendar *calendar = nullptr;
};

// Times `change` and the end of its turn, and counts the occurrences there
// are after it.
template<class Change>
void measureOccurrences(benchmark::State &state, SeriesDocument &document, Change change)
{
    qint64 made = 0;
    for (auto _ : state) {
        change();
        EventLoopTurn::finish();
        state.PauseTiming();
        made += document.occurrenceCount();
        document.undoManager.removeAllActions();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(made);
    state.counters["occurrences"] = double(made) / double(state.iterations());
}

void BM_RegenerateAfterRangeChange(benchmark::State &state)
{
    SeriesDocument document;
    bool longer = true;
    measureOccurrences(state, document, [&] {
        document.calendar->setEndDate(longer ? CalendarDate(2009, 12, 31) : CalendarDate(2009, 11, 30));
        longer = !longer;
    });
}

BENCHMARK(BM_RegenerateAfterRangeChange)->Unit(benchmark::kMillisecond)->Iterations(6);

// What a change of every series' rule costs: each series deleted and made
// again, occurrence by occurrence.
void BM_GenerateAfresh(benchmark::State &state)
{
    SeriesDocument document;
    measureOccurrences(state, document, [&] {
        for (ManagedObject *event : document.calendar->internal_calendarEvents())
            static_cast<CalendarEvent *>(event)->generateRecurringEventsAndCatalog();
    });
}

BENCHMARK(BM_GenerateAfresh)->Unit(benchmark::kMillisecond)->Iterations(6);

// Every series made afresh from nothing held: the heap the occurrences keep
// once their turn has ended, and the time of their making, per occurrence.
void BM_GeneratedOccurrence(benchmark::State &state)
{
    SeriesDocument document;
    const QList<ManagedObject *> masters = document.calendar->internal_calendarEvents();
    for (auto _ : state) {
        state.PauseTiming();
        for (ManagedObject *event : masters)
            static_cast<CalendarEvent *>(event)->removeAllRecurringEvents();
        EventLoopTurn::finish();
        document.undoManager.removeAllActions();
        const size_t heapBefore = heapInUse();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (ManagedObject *event : masters)
            static_cast<CalendarEvent *>(event)->generateRecurringEventsAndCatalog();
        EventLoopTurn::finish();
        const double nanoseconds = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        const double count = double(document.occurrenceCount());
        const double bytes = double(heapInUse()) - double(heapBefore);
        if (nanosecondsPerOccurrence == 0 || nanoseconds / count < nanosecondsPerOccurrence) {
            nanosecondsPerOccurrence = nanoseconds / count;
            bytesPerOccurrence = bytes / count;
        }
        state.ResumeTiming();
    }
}

BENCHMARK(BM_GeneratedOccurrence)->Unit(benchmark::kMillisecond)->Iterations(4);

class RateReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto rate = run.counters.find("items_per_second");
            double &best = bestRates[run.run_name.function_name];
            if (rate != run.counters.end() && double(rate->second) > best)
                best = double(rate->second);
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("occurrences per second: %.0f (goal: at least 1000000)\n", bestRates["BM_RegenerateAfterRangeChange"]);
    std::printf("occurrences generated afresh per second: %.0f\n", bestRates["BM_GenerateAfresh"]);
    std::printf("generated occurrence: %.0f bytes, %.0f ns (goal: at most 500 bytes and 1000 ns)\n", bytesPerOccurrence,
                nanosecondsPerOccurrence);
    return 0;
}
