// Adding one event per turn to a calendar of 1,000 and of 20,000 events, with
// undo on: the time of one addition, which should not grow with the number of
// events already there, and the memory each addition's undo step keeps.
// Goal: 20,000 within 2x of 1,000; memory per step independent of the size.
#include "bench/support/AlternatedRatio.h"
#include "bench/support/FastestTimes.h"
#include "bench/support/HeapInUse.h"
#include "model/Calendar.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"


#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int additionsPerRun = 500;
std::map<int, double> heapBytesPerStep;

struct CalendarWithEvents
{
    explicit CalendarWithEvents(int eventCount)
    {
        context.setUndoManager(&undoManager);
        calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
        for (int i = 0; i < eventCount; ++i)
            calendar->addEventsObject(context.insertNewObject(QStringLiteral("CalendarEvent")));
        EventLoopTurn::finish();
        undoManager.removeAllActions();
    }

    // One user command: a new event, then the end of the turn.
    void addOneEvent()
    {
        calendar->addEventsObject(context.insertNewObject(QStringLiteral("CalendarEvent")));
        EventLoopTurn::finish();
    }

    UndoManager undoManager;
    OVManagedObjectContext context;
    Calendar *calendar = nullptr;
};

void BM_AddOneEventPerTurn(benchmark::State &state)
{
    const int size = int(state.range(0));
    const std::string step = "add to " + std::to_string(size);
    for (auto _ : state) {
        CalendarWithEvents document(size);
        const size_t heapBefore = heapInUse();
        const StepUsage usage;
        for (int i = 0; i < additionsPerRun; ++i)
            document.addOneEvent();
        FastestTimes::shared().recordUsageEach(state, step.c_str(), usage.finish(), additionsPerRun);
        heapBytesPerStep[size] = double(heapInUse() - heapBefore) / additionsPerRun;
    }
}

BENCHMARK(BM_AddOneEventPerTurn)->Arg(1000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    std::vector<AlternatedRatio> goals{
        {{"BM_AddOneEventPerTurn/20000", "add to 20000"}, {"BM_AddOneEventPerTurn/1000", "add to 1000"}, 2},
    };
    runBenchmarksWithRatioGoals(argc, argv, goals);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    times.printRatio("add to 20000", "add to 1000");
    for (const auto &[size, bytes] : heapBytesPerStep)
        std::printf("heap kept per addition with %d events: %.0f bytes\n", size, bytes);
    for (const AlternatedRatio &goal : goals)
        goal.print();
    return 0;
}
