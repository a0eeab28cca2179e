// A month grid that carries a year of its own looks (a styled day layout for
// every day, four masters, a row record for every month): copied into another
// document, as pasting and templates do (writing its dictionary form, and
// making the grid anew from it); a change of its in-interval master copied to
// all its days as one undo step; and moving the month it shows, which drops
// and makes the style-less layouts of the page, compares each styled one's
// archived look with its master's, and finds the styled ones. And the
// inspector's first change for a page of style-less days, which gives each
// of them a copy of the changed look as one undo step.
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridClasses.h"
#include "grids/GridConstants.h"
#include "grids/GridDimensions.h"
#include "model/DisplayStyle.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

namespace {

struct Document
{
    Document()
    {
        registerGridClasses();
        context.setUndoManager(&undoManager);
        context.setUpTempItemContext();
    }
    UndoManager undoManager;
    OVManagedObjectContext context;
};

Grid *yearOfLooks(OVManagedObjectContext &context)
{
    auto *grid = context.insertNewObject<Grid>(MonthGridEntity);
    grid->setupAfterInsert();
    grid->masterInIntervalDisplayStyle()->setFillColor(QColor(200, 220, 255));
    const QVariantMap look = grid->masterInIntervalDisplayStyle()->dictionaryRepresentation();
    for (CalendarDate day(2008, 1, 1); day.yearOfCommonEra() == 2008; day = day.dateByAddingOneDay()) {
        auto *layout = context.insertNewObject<DayLayout>(DayLayoutEntity);
        layout->setDate(day);
        layout->setDisplayStyleFromDictionary(look);
        layout->displayStyle()->setFrameThickness(float(day.dayOfMonth() % 3));
        grid->dayLayouts().add(GridCellKind::InInterval, layout);
        if (day.dayOfMonth() == 1)
            grid->intervalDimensionsForDate(day)->setRow(2, 0.3f);
    }
    EventLoopTurn::finish();
    return grid;
}

void writeDictionaryForm(benchmark::State &state)
{
    Document source;
    const Grid *grid = yearOfLooks(source.context);
    for (auto _ : state)
        benchmark::DoNotOptimize(grid->dictionaryRepresentation());
}

void pasteIntoAnotherDocument(benchmark::State &state)
{
    Document source;
    const QVariantMap dictionary = yearOfLooks(source.context)->dictionaryRepresentation();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<Document>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(DisplayItem::insertFromDictionaryRepresentation(dictionary, &target->context));
        EventLoopTurn::finish();
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}

void rippleAMasterChange(benchmark::State &state)
{
    Document document;
    DisplayStyle *master = yearOfLooks(document.context)->masterInIntervalDisplayStyle();
    int change = 0;
    for (auto _ : state) {
        master->setFrameThickness(float(++change % 5));
        EventLoopTurn::finish();
    }
}

void moveTheMonth(benchmark::State &state)
{
    Document document;
    Grid *grid = yearOfLooks(document.context);
    grid->setStartMode(Grid::OwnDateStart);
    int month = 0;
    for (auto _ : state) {
        grid->setStartDate(CalendarDate(2008, 1 + month++ % 12, 1));
        EventLoopTurn::finish();
    }
}

void inspectAPageOfStyleLessDays(benchmark::State &state)
{
    Document document;
    auto *grid = document.context.insertNewObject<Grid>(GridEntity);
    grid->setupAfterInsert();
    grid->setStartMode(Grid::OwnDateStart);
    grid->setStartDate(CalendarDate(2008, 3, 1));
    EventLoopTurn::finish();
    document.undoManager.removeAllActions();
    int change = 0;
    for (auto _ : state) {
        DisplayStyle *temporary =
            grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::Create)->first();
        temporary->setFillColor(QColor(++change % 256, 120, 200));
        EventLoopTurn::finish();
        state.PauseTiming();
        document.undoManager.undo();
        EventLoopTurn::finish();
        state.ResumeTiming();
    }
}

BENCHMARK(writeDictionaryForm)->Unit(benchmark::kMillisecond);
BENCHMARK(rippleAMasterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(moveTheMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(pasteIntoAnotherDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(inspectAPageOfStyleLessDays)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The documents have no calendar for the pictures to ask; that is no news.
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.model.warning=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
