// The 42 day cells of a month page (7 columns, 6 week rows of 100 x 80
// points) drawn by their display styles, as a month grid draws them when its
// cache is made: eight looks in turn (each of the eight shapes, solid,
// gradient and empty fills, frames of 1 to 3 points, a picture clipped to the
// shape in every eighth cell), day numbers in DejaVu Sans at the looks' own
// placements, every fourth causing wrap and asked for its obstacle. The
// month page is to redraw from its caches in 16 ms and to be made cold in
// 50 ms with 200 events, so the cells' share must stay small: the figure
// printed is the whole page of cells and one cell on average, at one and at
// two pixels per point, and what measuring a new font's day numbers costs
// once.
//
// Then a month grid in its built-in look, empty, 720 x 540 points on the
// calendar's first page: its layout and 35 cells made anew after a change of
// its height, and its layout asked for again with nothing changed; drawn
// again after a change that keeps its layout (the cells made from the kept
// layout, then cells, numbers, title and day names drawn); and both at once,
// cold. Last, one step of a drag of the gap between its second and third
// week rows, as the pointer moves: the row record written as one undo step,
// the grid laid out again and drawn.
#include "bench/support/FastestTimes.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "elements/items/DragInfoTip.h"
#include "elements/items/LengthFormatter.h"
#include "graphics/SpacePoint.h"
#include "grids/DayNumberSizes.h"
#include "grids/DisplayStyleDayNumber.h"
#include "grids/DisplayStyleDrawing.h"
#include "grids/GridConstants.h"
#include "grids/MonthGrid.h"
#include "grids/mouse/MonthGridSeparatorDrag.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/text/PageResolution.h"
#include "platform/values/Clock.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace {

constexpr int Columns = 7;
constexpr int Rows = 6;
constexpr int CellCount = Columns * Rows;
constexpr int LookCount = 8;
const QSizeF Slot(100, 80);
const QSize PageSize(720, 500);

class MonthOfCells
{
public:
    MonthOfCells()
    {
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        m_document.makeNewCalendar();
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(QColor(90, 140, 200));
        const QString photoName = m_document.addPastedImage(photo, QStringLiteral("photo"));
        OVManagedObjectContext *context = m_document.managedObjectContext();
        for (int look = 0; look < LookCount; ++look) {
            auto *style = context->insertNewObject<DisplayStyle>(DisplayStyleEntity);
            style->setShape(look);
            style->setShapeParam1(look == DisplayStyle::StarShape ? 0.5f : 0.12f);
            style->setShapeParam2(0.5f);
            style->setFillMode(look % 3);
            style->setFillColor(QColor::fromHsv(look * 40, 90, 240));
            style->setFillEndColor(QColor::fromHsv(look * 40 + 120, 140, 180));
            style->setFillAngle(float(look * 45));
            style->setFrameThickness(float(1 + look % 3));
            style->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 10 + look % 3 * 2));
            style->setDayNumberHorizPlacement(float(look % 3) / 2);
            style->setDayNumberVertPlacement(float(look % 2));
            style->setDayNumberCausesWrap(look % 4 == 3);
            if (look == LookCount - 1) {
                auto *picture = context->insertNewObject<CalendarImage>(CalendarImageEntity);
                style->setCalendarImage(picture);
                picture->setName(photoName);
                picture->setImageMode(ImagePlacement::FittedMode);
            }
            m_looks[size_t(look)] = style;
        }
        EventLoopTurn::finish();
    }

    void draw(QImage &page) const
    {
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        CalendarDate date(2008, 1, 27);
        for (int cell = 0; cell < CellCount; ++cell, date = date.dateByAddingOneDay()) {
            const DisplayStyle &style = *m_looks[size_t(cell % LookCount)];
            const QRectF rect(6.5 + (cell % Columns) * Slot.width(), 6.5 + (cell / Columns) * Slot.height(),
                              Slot.width() - 1, Slot.height() - 1);
            const CellDrawingFlags flags = date.monthOfYear() == 2 ? CellDrawingFlag::InInterval
                                                                   : CellDrawingFlag::ShownOutOfInterval;
            DisplayStyleDrawing(style).drawInRect(painter, rect, flags, date);
            const DisplayStyleDayNumber number(style);
            benchmark::DoNotOptimize(number.obstaclesInRect(rect, flags));
            number.drawDayNumberInRect(painter, rect, flags, date);
        }
    }

private:
    CalendarDocument m_document;
    std::array<DisplayStyle *, LookCount> m_looks{};
};

MonthOfCells &month()
{
    static MonthOfCells shared;
    return shared;
}

void drawCells(benchmark::State &state, qreal pixelsPerPoint, const char *step)
{
    QImage page(PageSize * pixelsPerPoint, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(pixelsPerPoint);
    setPageResolution(page);
    month().draw(page);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        month().draw(page);
        FastestTimes::shared().record(state, step, timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(page.constBits());
    }
}

void BM_MonthOfCells(benchmark::State &state)
{
    drawCells(state, 1, "42 cells @1x");
}

void BM_MonthOfCellsAt2x(benchmark::State &state)
{
    drawCells(state, 2, "42 cells @2x");
}

// Each iteration a font not measured before.
void BM_NewFontsDayNumbers(benchmark::State &state)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    int pixelSize = 8;
    for (auto _ : state) {
        font.setPixelSize(++pixelSize);
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(DayNumberSizes::largestSize(font));
        FastestTimes::shared().record(state, "new font", timer.nsecsElapsed() / 1e9);
    }
}

class EmptyMonthGrid
{
public:
    EmptyMonthGrid()
    {
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        m_document.makeNewCalendar();
        auto *layout = dynamic_cast<CalendarLayout *>(m_document.calendar()->currentLayout());
        m_grid = m_document.managedObjectContext()->insertNewObject<MonthGrid>(MonthGridEntity);
        layout->addDisplayItemsObject(m_grid, CalendarLayout::PageScope::AllPages);
        m_grid->setupAfterInsert();
        m_grid->setupAppearanceAfterInsert();
        m_grid->setWidth(720);
        m_grid->setHeight(540);
        EventLoopTurn::finish();
    }

    MonthGrid &grid() { return *m_grid; }

    // A height it did not have: a new layout.
    void changeHeight() { m_grid->setHeight(m_grid->height() == 540 ? 541 : 540); }

    void draw(QImage &page) const
    {
        page.fill(Qt::white);
        QPainter painter(&page);
        m_grid->draw(painter, ElementSelection::Unselected);
    }

private:
    CalendarDocument m_document;
    MonthGrid *m_grid = nullptr;
};

EmptyMonthGrid &emptyMonth()
{
    static EmptyMonthGrid shared;
    return shared;
}

QImage monthPage()
{
    QImage page(QSize(760, 580), QImage::Format_ARGB32_Premultiplied);
    setPageResolution(page);
    return page;
}

void BM_MonthGridLayout(benchmark::State &state)
{
    MonthGrid &grid = emptyMonth().grid();
    for (auto _ : state) {
        emptyMonth().changeHeight();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(grid.dayShapes().days().size());
        FastestTimes::shared().record(state, "month layout", timer.nsecsElapsed() / 1e9);
    }
}

// Nothing changed: the numbers the layout comes from gathered and compared.
void BM_MonthGridLayoutKept(benchmark::State &state)
{
    MonthGrid &grid = emptyMonth().grid();
    grid.geometry();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(grid.geometry().cellRects().size());
        FastestTimes::shared().record(state, "layout kept", timer.nsecsElapsed() / 1e9);
    }
}

void BM_EmptyMonthGridRedrawn(benchmark::State &state)
{
    QImage page = monthPage();
    emptyMonth().draw(page);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        emptyMonth().grid().needsDisplay();
        emptyMonth().draw(page);
        FastestTimes::shared().record(state, "month redrawn", timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(page.constBits());
    }
}

void BM_EmptyMonthGridCold(benchmark::State &state)
{
    QImage page = monthPage();
    for (auto _ : state) {
        emptyMonth().changeHeight();
        QElapsedTimer timer;
        timer.start();
        emptyMonth().draw(page);
        FastestTimes::shared().record(state, "month cold", timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(page.constBits());
    }
}

// The read-out goes nowhere.
class NoInfoTip : public DragInfoTip, private LengthFormatter
{
public:
    const LengthFormatter &unitsFormatter() const override { return *this; }
    void setInfoString(const QString &) override {}

private:
    QString stringForLength(double points) const override { return QString::number(points); }
};

void BM_RowGapDragStep(benchmark::State &state)
{
    MonthGrid &grid = emptyMonth().grid();
    QImage page = monthPage();
    emptyMonth().draw(page);
    const MonthGridSeparators separators(grid.geometry());
    const MonthGridSeparators::Separator gap{MonthGridSeparators::Axis::Rows, 1};
    MonthGridSeparatorDrag drag(grid, separators, gap);
    NoInfoTip tip;
    const QPointF pointer = separators.horizontalSeparators()[1].center();
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        drag.dragTo(PagePoint(pointer + QPointF(0, ++step % 2 == 0 ? 10 : -10)), tip);
        emptyMonth().draw(page);
        FastestTimes::shared().record(state, "row gap step", timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(page.constBits());
        EventLoopTurn::finish();
    }
}

BENCHMARK(BM_MonthOfCells)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_MonthOfCellsAt2x)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_NewFontsDayNumbers)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_MonthGridLayout)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_MonthGridLayoutKept)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_EmptyMonthGridRedrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_EmptyMonthGridCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_RowGapDragStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QGuiApplication>(argc, argv);
    FastestTimes::shared().print();
    for (const char *step : {"42 cells @1x", "42 cells @2x"})
        if (const FastestTimes::Rounds page = FastestTimes::shared().rounds(step); page.first > 0)
            std::printf("%s: first %.3f ms the page, %.1f us a cell; best %.3f ms, %.1f us (the page's goals: 16 ms "
                        "from caches, 50 ms cold)\n",
                        step, page.first * 1000, page.first * 1e6 / CellCount, page.best * 1000,
                        page.best * 1e6 / CellCount);
    const FastestTimes::Rounds layout = FastestTimes::shared().rounds("month layout");
    const FastestTimes::Rounds redrawn = FastestTimes::shared().rounds("month redrawn");
    const FastestTimes::Rounds kept = FastestTimes::shared().rounds("layout kept");
    const FastestTimes::Rounds cold = FastestTimes::shared().rounds("month cold");
    if (layout.first > 0 && kept.first > 0 && redrawn.first > 0 && cold.first > 0)
        std::printf("empty month grid, 720 x 540 @1x: layout and 35 cells first %.1f us, best %.1f us (layout kept "
                    "%.1f us, %.1f us), redrawn %.3f ms, %.3f ms, cold %.3f ms, %.3f ms\n",
                    layout.first * 1e6, layout.best * 1e6, kept.first * 1e6, kept.best * 1e6, redrawn.first * 1000,
                    redrawn.best * 1000, cold.first * 1000, cold.best * 1000);
    if (const FastestTimes::Rounds step = FastestTimes::shared().rounds("row gap step"); step.first > 0)
        std::printf("a row gap dragged, one step stored, laid out and drawn: first %.3f ms, best %.3f ms\n",
                    step.first * 1000, step.best * 1000);
    return 0;
}
