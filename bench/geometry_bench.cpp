// What the page's direct manipulation costs an element: one resize step of a
// drag (its undo step included), one move, one turn, working out the turned
// points again, and a page of 50 elements following a change of its width.
// Each figure is the fastest run's time for one step.
#include "bench/support/FastestTimes.h"
#include "elements/ElementClasses.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ElementResizeTracker.h"
#include "elements/items/ElementRotateTracker.h"
#include "elements/items/ItemConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int StepsPerRun = 200;
constexpr int PageElements = 50;

struct Page
{
    Page()
    {
        registerElementClasses();
        context.setUndoManager(&undo);
        for (int i = 0; i < PageElements; ++i) {
            auto *item = context.insertNewObject<DisplayItem>(DisplayItemEntity);
            item->setupAfterInsert();
            item->setRotation(float(i * 7 % 360));
            item->setAutoresizeFlags(1 + i % 7 + DisplayItem::BottomMarginFlexible);
            items.push_back(item);
        }
        EventLoopTurn::finish();
    }

    UndoManager undo;
    OVManagedObjectContext context;
    std::vector<DisplayItem *> items;
};

Page &page()
{
    static Page shared;
    return shared;
}

// Times runs of `StepsPerRun` steps and keeps the fastest run's time for one
// step; the history the steps leave is dropped outside the timing.
template<class Step>
void measure(benchmark::State &state, const char *name, Step step)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < StepsPerRun; ++i)
            step(i);
        FastestTimes::shared().recordEach(state, name, timer.nsecsElapsed() / 1e9, StepsPerRun);
        EventLoopTurn::finish();
        page().undo.removeAllActions();
    }
}

void resizeStep(benchmark::State &state)
{
    DisplayItem &item = *page().items[3];
    ElementResizeTracker resize(item, 4);
    measure(state, "resize step", [&](int i) { resize.resizeWithPoint(QPointF(150 + i % 40, 140 + i % 30)); });
}

void moveStep(benchmark::State &state)
{
    DisplayItem &item = *page().items[4];
    measure(state, "move step", [&](int i) { item.offset(QPointF(i % 2 ? 3 : -3, 1)); });
}

void rotateStep(benchmark::State &state)
{
    DisplayItem &item = *page().items[5];
    ElementRotateTracker rotate(item, 3);
    const QPointF center = item.geometry().centerPoint();
    measure(state, "rotate step", [&](int i) { rotate.rotateWithPoint(center + QPointF(50, i % 60 - 30), 0); });
}

void turnedPoints(benchmark::State &state)
{
    DisplayItem &item = *page().items[6];
    measure(state, "turned points", [&](int) { item.calcVisPoints(); });
}

void pageWidthChange(benchmark::State &state)
{
    measure(state, "page of 50", [&](int i) {
        const UndoManager::Grouping oneStep(&page().undo);
        const float prior = i % 2 ? 700 : 600;
        for (DisplayItem *item : page().items)
            item->autoResizeWidthWithLayoutPriorWidth(prior, 1300 - prior);
    });
}

} // namespace

BENCHMARK(resizeStep)->UseManualTime();
BENCHMARK(moveStep)->UseManualTime();
BENCHMARK(rotateStep)->UseManualTime();
BENCHMARK(turnedPoints)->UseManualTime();
BENCHMARK(pageWidthChange)->UseManualTime();

int main(int argc, char **argv)
{
    runBenchmarksWithApplication(argc, argv);
    FastestTimes::shared().print();
    return 0;
}
