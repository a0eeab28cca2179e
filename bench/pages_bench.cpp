// The pages of a daily layout with 20 elements on every page: making the
// pages of one, two and four years when the layout turns daily (each new page
// taking the elements of the page before it), and changing the current page
// as the page menu does, with its hooks, start date and undo step.
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/Calendar.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int sharedElements = 20;

// A monthly layout over `years` from 2024, with its elements on every page.
struct Fixture
{
    explicit Fixture(int years)
    {
        calendar = document.makeNewCalendar();
        calendar->setStartDate(CalendarDate(2024, 1, 1));
        calendar->setEndDate(CalendarDate(2024 + years - 1, 12, 31));
        layout = dynamic_cast<CalendarLayout *>(calendar->currentLayout());
        for (int i = 0; i < sharedElements; ++i) {
            auto *item = document.managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
            layout->addDisplayItemsObject(item, CalendarLayout::PageScope::AllPages);
            item->setupAfterInsert();
        }
        EventLoopTurn::finish();
        document.undoManager()->removeAllActions();
    }

    CalendarDocument document;
    Calendar *calendar = nullptr;
    CalendarLayout *layout = nullptr;
};

void makeDailyPages(benchmark::State &state)
{
    const int years = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>(years);
        state.ResumeTiming();
        fixture->layout->setLayoutInterval(CalendarLayout::Daily);
        EventLoopTurn::finish();
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(years);
}

void changePage(benchmark::State &state)
{
    Fixture fixture(2);
    fixture.layout->setLayoutInterval(CalendarLayout::Daily);
    EventLoopTurn::finish();
    const int count = fixture.layout->layoutPageCount();
    int page = 0;
    for (auto _ : state) {
        page = (page + 37) % count;
        fixture.layout->setCurrentPage(page);
        EventLoopTurn::finish();
    }
}

BENCHMARK(makeDailyPages)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(changePage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.*.warning=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
