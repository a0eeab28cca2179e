// 500 repeating series (daily, weekly, monthly and yearly in turn) in a
// two-year calendar, all brought up to date by a change of the calendar's end
// date: occurrences of the changed calendar per second, the store insertions
// and deletions included. Goal: at least 1,000,000 occurrences per second,
// on the median of the first rounds of fresh processes.
// Beside it, the rate of making every series afresh (a change of each rule),
// and what one generated occurrence costs to make and keeps held once its
// turn has ended, the series' occurrences made where none were before (the
// calendar's end moved from its first day out to its two years): goal
// at most 500 bytes and 1 us.
//
// Each benchmark runs in a process of its own; the goals are judged on its
// first round, in which the occurrences are the first the process makes.
#include "bench/support/AlternatedRatio.h"
#include "bench/support/HeapInUse.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "model/Recurrence.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"
#include "platform/values/Clock.h"

#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int seriesCount = 500;
const CalendarDate CalendarStart(2008, 1, 1);
const CalendarDate CalendarEnd(2009, 11, 30);
// A calendar of its first day only, which holds no occurrence.
const CalendarDate FirstDayOnly = CalendarStart;

struct SeriesDocument
{
    // Series over the calendar's two years, or, with `end`, up to it.
    explicit SeriesDocument(const CalendarDate &end = CalendarEnd)
    {
        const ScopedClock clock(CalendarDate(2008, 1, 15));
        context.setUndoManager(&undoManager);
        context.insertNewObject(QStringLiteral("Calendar"));
        calendar = context.rootCalendar();
        calendar->setStartDate(CalendarStart);
        calendar->setEndDate(end);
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

// Times `change` and the end of its turn, kept as `step` per occurrence
// there is after it.
template<class Change>
void measureOccurrences(benchmark::State &state, SeriesDocument &document, const char *step, Change change)
{
    for (auto _ : state) {
        const StepUsage usage;
        change();
        EventLoopTurn::finish();
        FastestTimes::shared().recordUsageEach(state, step, usage.finish(), int(document.occurrenceCount()));
        document.undoManager.removeAllActions();
    }
}

void BM_RegenerateAfterRangeChange(benchmark::State &state)
{
    SeriesDocument document;
    bool longer = true;
    measureOccurrences(state, document, "range change", [&] {
        document.calendar->setEndDate(longer ? CalendarDate(2009, 12, 31) : CalendarEnd);
        longer = !longer;
    });
}

BENCHMARK(BM_RegenerateAfterRangeChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// What a change of every series' rule costs: each series deleted and made
// again, occurrence by occurrence.
void BM_GenerateAfresh(benchmark::State &state)
{
    SeriesDocument document;
    measureOccurrences(state, document, "made afresh", [&] {
        for (ManagedObject *event : document.calendar->internal_calendarEvents())
            static_cast<CalendarEvent *>(event)->generateRecurringEventsAndCatalog();
    });
}

BENCHMARK(BM_GenerateAfresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// Every series' occurrences made where there were none: the heap they keep
// once their turn has ended, and the time of their making, per occurrence.
// The first round makes the first occurrences of the process.
void BM_GeneratedOccurrence(benchmark::State &state)
{
    SeriesDocument document(FirstDayOnly);
    for (auto _ : state) {
        const size_t heapBefore = heapInUse();
        const auto start = std::chrono::steady_clock::now();
        document.calendar->setEndDate(CalendarEnd);
        EventLoopTurn::finish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int count = int(document.occurrenceCount());
        FastestTimes::shared().recordEach(state, "generated occurrence", seconds, count);
        FastestTimes::shared().keep("generated occurrence bytes", (double(heapInUse()) - double(heapBefore)) / count);
        document.calendar->setEndDate(FirstDayOnly);
        EventLoopTurn::finish();
        document.undoManager.removeAllActions();
    }
}

BENCHMARK(BM_GeneratedOccurrence)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

void printRate(const char *step, const char *what, std::optional<double> goal = std::nullopt)
{
    const FastestTimes::Rounds each = FastestTimes::shared().rounds(step);
    if (each.first == 0)
        return;
    std::printf("%s per second: first %.0f, best %.0f", what, 1 / each.first, 1 / each.best);
    if (goal)
        std::printf(" (goal: at least %.0f)%s", *goal, 1 / each.first >= *goal ? "" : "  MISSED");
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    // At least 1,000,000 occurrences a second: at most a microsecond each.
    std::vector<FirstRoundGoal> goals{
        {{"BM_RegenerateAfterRangeChange", "range change"}, 1e-6, "an occurrence of a range change"},
    };
    runBenchmarksWithApplication(argc, argv, [&goals](const BenchmarkProcesses &processes) {
        FirstRoundGoal::runAll(goals, processes);
    });
    printRate("range change", "occurrences of a range change");
    printRate("made afresh", "occurrences generated afresh");
    const FastestTimes::Rounds time = FastestTimes::shared().rounds("generated occurrence");
    const FastestTimes::Rounds bytes = FastestTimes::shared().figure("generated occurrence bytes");
    if (time.first > 0)
        std::printf("generated occurrence: first %.0f bytes, %.0f ns; best %.0f bytes, %.0f ns "
                    "(goal: at most 500 bytes and 1000 ns)%s\n",
                    bytes.first, time.first * 1e9, bytes.best, time.best * 1e9,
                    bytes.first <= 500 && time.first <= 1e-6 ? "" : "  MISSED");
    for (const FirstRoundGoal &goal : goals)
        goal.print();
    return 0;
}
