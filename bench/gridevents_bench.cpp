// The events inside grids as the user clicks them: a document of January
// 2008 with 200 events, drawn in their days' cells of every month grid on
// the page (six or seven to a day, as many as fit). What
// lies under a press in one grid (the last event of the last day, each
// grid's cells searched in drawing order); then what the grids do when the
// calendar-wide selection changes (one event selected alone in place of
// another) and when an event not drawn in them asks to be drawn again, with
// 1, 12 and 48 grids on the page: each grid hears both. Last, the rings of
// every event of the month selected, drawn over the grid as the page view
// draws them on the screen, each in its event's place in its cell.
#include "bench/support/FastestTimes.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "grids/GridConstants.h"
#include "grids/GridHitTesting.h"
#include "grids/MonthGrid.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int EventCount = 200;

struct PageOfGrids
{
    explicit PageOfGrids(int gridCount)
    {
        const ScopedClock january(CalendarDate(2008, 1, 10, 9, 0));
        Calendar *calendar = document.makeNewCalendar();
        auto *layout = dynamic_cast<CalendarLayout *>(calendar->currentLayout());
        for (int index = 0; index < EventCount; ++index)
            events << document.newCalendarEventForDate(CalendarDate(2008, 1, 1 + index % 31), QString(),
                                                       MoreToCome::Yes, {});
        for (int index = 0; index < gridCount; ++index) {
            auto *grid = document.managedObjectContext()->insertNewObject<MonthGrid>(MonthGridEntity);
            layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::CurrentPage);
            grid->setupAfterInsert();
            grid->setWidth(720);
            grid->setHeight(540);
            grids << grid;
        }
        EventLoopTurn::finish();
        // Each drawn once: its cells and the events laid out in them.
        QImage picture(800, 600, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        for (MonthGrid *grid : grids)
            grid->draw(painter, ElementSelection::Unselected);
    }

    CalendarDocument document;
    QList<CalendarEvent *> events;
    QList<MonthGrid *> grids;
};

void findTheEventUnderAPress(benchmark::State &state)
{
    PageOfGrids page(1);
    MonthGrid &grid = *page.grids.first();
    const GridDayShape *last = grid.dayShapes().dayForDate(CalendarDate(2008, 1, 31));
    if (last->eventShapes.isEmpty()) {
        state.SkipWithError("no event drawn on the last day");
        return;
    }
    const GridPoint point(last->eventShapes.last().shape.bounds().center());
    for (auto _ : state)
        benchmark::DoNotOptimize(GridHitTesting::eventAtPoint(grid, point));
}

void changeTheCalendarWideSelection(benchmark::State &state)
{
    PageOfGrids page(int(state.range(0)));
    CalendarEvent *first = page.events.first();
    CalendarEvent *second = page.events.last();
    bool toFirst = true;
    for (auto _ : state) {
        page.document.selectEvent(toFirst ? first : second, SelectionChange::Replace);
        toFirst = !toFirst;
    }
}

void askToDrawAnEventNotShown(benchmark::State &state)
{
    PageOfGrids page(int(state.range(0)));
    CalendarEvent *elsewhere = page.document.newCalendarEventForDate(CalendarDate(2008, 3, 3), QString(),
                                                                     MoreToCome::Yes, {});
    NotificationCenter &center = NotificationCenter::defaultCenter();
    for (auto _ : state)
        center.post(EventNeedsDisplayNotification, static_cast<const ManagedObject *>(elsewhere));
}

void drawTheRingsOfAMonthSelected(benchmark::State &state)
{
    PageOfGrids page(1);
    QList<ManagedObject *> all(page.events.cbegin(), page.events.cend());
    page.document.setSelectedEvents(all);
    EventLoopTurn::finish();
    QImage picture(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&picture);
        page.grids.first()->drawSelectedEventPaths(painter);
    }
}

BENCHMARK(findTheEventUnderAPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(changeTheCalendarWideSelection)->Arg(1)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);
BENCHMARK(askToDrawAnEventNotShown)->Arg(1)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawTheRingsOfAMonthSelected)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QGuiApplication>(argc, argv);
    return 0;
}
