// What a panel bound to a large selection costs: binding 1,000 selected
// elements and reading their common width (a field showing the selection),
// reading it again after a change, and writing one width to all of them as
// one undo step (goal: each under 100 ms).
#include "bench/support/FastestTimes.h"
#include "elements/ElementClasses.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/bindings/SelectionController.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int SelectedElements = 1000;

struct Selection
{
    Selection()
    {
        registerElementClasses();
        context.setUndoManager(&undo);
        QList<ManagedObject *> items;
        for (int i = 0; i < SelectedElements; ++i) {
            auto *item = context.insertNewObject<DisplayItem>(DisplayItemEntity);
            item->setupAfterInsert();
            items.append(item);
        }
        controller.setContent(items);
        EventLoopTurn::finish();
        undo.removeAllActions();
    }

    UndoManager undo;
    OVManagedObjectContext context;
    SelectionController controller;
};

Selection &selection()
{
    static Selection shared;
    return shared;
}

std::unique_ptr<BoundValue> boundWidth()
{
    return bindValue(KeyPathLink(&selection().controller), QStringLiteral("selection.width"));
}

template<class Step>
void measure(benchmark::State &state, const char *name, Step step)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step();
        FastestTimes::shared().record(state, name, timer.nsecsElapsed() / 1e9);
        EventLoopTurn::finish();
        selection().undo.removeAllActions();
    }
}

void bindAndRead(benchmark::State &state)
{
    measure(state, "bind and read", [] { benchmark::DoNotOptimize(boundWidth()->value()); });
}

void readAgain(benchmark::State &state)
{
    const auto width = boundWidth();
    measure(state, "read again", [&] { benchmark::DoNotOptimize(width->value()); });
}

void writeToAll(benchmark::State &state)
{
    const auto width = boundWidth();
    int step = 0;
    measure(state, "write to all", [&] { width->setValue(50.0 + ++step % 2); });
}

} // namespace

BENCHMARK(bindAndRead)->UseManualTime();
BENCHMARK(readAgain)->UseManualTime();
BENCHMARK(writeToAll)->UseManualTime();

int main(int argc, char **argv)
{
    runBenchmarksWithApplication(argc, argv);
    FastestTimes::shared().print();
    return 0;
}
