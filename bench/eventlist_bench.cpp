// The event list beside the page over a document of 10,000 events of the
// benchmarks' mix (RealisticEvents; a year of 2008, about 27 a day): arranging them (filter and sort), repainting the
// table for one scroll step, one character typed into the search field, and
// one title edit with the re-sort it costs at the end of the turn, and one
// step of the divider dragged: the table a little wider or narrower, its
// columns fitted to the width, and repainted.
// Then a document of 100,000 events of the same mix, its list shown: one
// event made, as Insert > New Event makes it, and once its row is in, the
// list's columns fitted to the rows and the table repainted.
// Goals: arranging, a search character and an edit under 50 ms; a scroll
// step's repaint, a divider step and a row's arrival under a frame, 16 ms.
#include "bench/support/FastestTimes.h"
#include "bench/support/RealisticEvents.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/GridPages.h"

#include "document/CalendarDocument.h"
#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventTableView.h"
#include "model/CalendarEvent.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int EventCount = 10000;
const CalendarDate January(2008, 1, 1);

struct Year
{
    Year()
    {
        const QList<EventLine> lines = RealisticEvents::lines(RealisticEvents::make(EventCount, January, 366));
        events = pages.addEvents(lines);
        EventLoopTurn::finish();
    }

    FactorySettings settings;
    GridPages pages{{January, 12, QSizeF(792, 612), std::nullopt}};
    QList<CalendarEvent *> events;
};

Year &year()
{
    static Year shared;
    return shared;
}

struct ManyYears
{
    ManyYears()
    {
        const QList<EventLine> lines = RealisticEvents::lines(RealisticEvents::make(100'000, January, 366));
        pages.addEvents(lines);
        EventLoopTurn::finish();
    }

    FactorySettings settings;
    GridPages pages{{January, 12, QSizeF(792, 612), std::nullopt}};
};

void BM_Arrange(benchmark::State &state)
{
    CalendarEventArrayController list(year().pages.document());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        list.rearrangeObjects();
        FastestTimes::shared().record(state, "arranging", timer.nsecsElapsed() / 1e9);
    }
    state.counters["rows"] = list.rowCount();
}

// The list's table shown as beside the page, 320 points wide.
struct ShownTable
{
    ShownTable()
    {
        table.resize(Width, 700);
        table.show();
        QApplication::processEvents();
    }

    static constexpr int Width = 320;
    CalendarEventArrayController list{year().pages.document()};
    EventTableView table{list};
};

void BM_ScrollStep(benchmark::State &state)
{
    ShownTable shown;
    EventTableView &table = shown.table;
    QScrollBar *bar = table.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + 3 * bar->singleStep());
        QElapsedTimer timer;
        timer.start();
        table.viewport()->repaint();
        FastestTimes::shared().record(state, "scroll step", timer.nsecsElapsed() / 1e9);
    }
}

void BM_DividerStep(benchmark::State &state)
{
    ShownTable shown;
    EventTableView &table = shown.table;
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        table.resize(ShownTable::Width + (++round % 2 ? 8 : 0), table.height());
        table.viewport()->repaint();
        FastestTimes::shared().record(state, "divider step", timer.nsecsElapsed() / 1e9);
    }
}

void BM_EventArrives(benchmark::State &state)
{
    ManyYears many;
    CalendarDocument &document = many.pages.document();
    CalendarEventArrayController list(document);
    EventTableView table(list);
    table.resize(ShownTable::Width, 700);
    table.show();
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        ++round;
        CalendarEvent *made = document.newCalendarEventForDate(CalendarDate(2008, 6, 1 + round % 28),
                                                               QStringLiteral("Arrived %1").arg(round), MoreToCome::No, {});
        EventLoopTurn::finish();
        QElapsedTimer timer;
        timer.start();
        QApplication::processEvents();
        table.viewport()->repaint();
        FastestTimes::shared().record(state, "row arrives", timer.nsecsElapsed() / 1e9);
        document.managedObjectContext()->deleteObject(made);
        EventLoopTurn::finish();
        QApplication::processEvents();
    }
    state.counters["rows"] = list.rowCount();
}

void BM_SearchCharacter(benchmark::State &state)
{
    CalendarEventArrayController list(year().pages.document());
    for (auto _ : state) {
        list.searchForStuff(QStringLiteral("event 1"));
        QElapsedTimer timer;
        timer.start();
        list.searchForStuff(QStringLiteral("event 12"));
        FastestTimes::shared().record(state, "search character", timer.nsecsElapsed() / 1e9);
    }
}

void BM_TitleEdit(benchmark::State &state)
{
    CalendarEventArrayController list(year().pages.document());
    CalendarEvent *edited = year().events.value(EventCount / 2);
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        edited->setTitle(QStringLiteral("Edited %1").arg(++round));
        EventLoopTurn::finish();
        FastestTimes::shared().record(state, "title edit", timer.nsecsElapsed() / 1e9);
    }
}

BENCHMARK(BM_Arrange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ScrollStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_DividerStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_EventArrives)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SearchCharacter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TitleEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QApplication>(argc, argv);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    times.printAgainstGoal("arranging", 0.050, "for 10,000 events");
    times.printAgainstGoal("scroll step", 0.016, "repainting the table");
    times.printAgainstGoal("divider step", 0.016, "the columns fitted and the table repainted");
    times.printAgainstGoal("row arrives", 0.016, "the columns fitted and the table repainted, of 100,000 events");
    times.printAgainstGoal("search character", 0.050, "one typed character");
    times.printAgainstGoal("title edit", 0.050, "with its re-sort");
    return 0;
}
