// A letter-size page of 50 elements drawn as the page view draws them at
// 100 %: solid, gradient and empty fills, rectangular, rounded, oval and star
// frames, drop shadows on every third, a 640 x 480 photograph in every fourth
// (fitted, centred, tiled, stretched) and a turn on every fifth. Cold, every
// element makes its layers and its picture its cache first; from the caches,
// the page is only composited. Goals: from the caches at most a fifth of the
// cold time, and under 4 ms for the whole page on one core.
#include "bench/support/FastestTimes.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/text/PageResolution.h"
#include "platform/values/Clock.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Draws one shared page of elements into an image, either after dropping what the elements have
// cached or with the caches left from the drawing before. Both benchmarks go through the same
// function and differ in that one step, so the gap between their times is the cost of building the
// caches. The page is built once, at first use, and stays unchanged apart from its caches. The
// times are kept under two step names, which main reads back to judge the goals.
const QSize PageSize(612, 792);
constexpr int ElementCount = 50;

// Soft colour bands, as a photograph has them rather than flat areas.
QImage photograph()
{
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb((x * 255) / 640, (y * 255) / 480, ((x + y) * 7) % 256);
    }
    return picture;
}

// The layout and the items are plain pointers to objects made in the document, which this class
// never deletes; they are good for as long as m_document lives.
class DrawingPage
{
public:
    DrawingPage()
    {
        // Fixes today's date while the page is built, so the new calendar does not depend on the
        // day of the run.
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        Calendar *calendar = m_document.makeNewCalendar();
        m_layout = dynamic_cast<CalendarLayout *>(calendar->currentLayout());
        m_layout->setScale(100);
        const QString photo = m_document.addPastedImage(photograph(), QStringLiteral("photo"));
        const int pictureModes[] = {CalendarImage::FittedMode, CalendarImage::CenteredMode, CalendarImage::TiledMode,
                                    CalendarImage::StretchedMode};
        for (int i = 0; i < ElementCount; ++i) {
            auto *item = m_document.managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
            m_layout->addDisplayItemsObject(item, CalendarLayout::PageScope::AllPages);
            item->setupAfterInsert();
            // Five columns 118 apart and ten rows 76 apart. The last element, i = 49, starts at
            // (492.5, 704.5) and ends at (592.5, 764.5), inside the 612 x 792 page; unrotated
            // frames of 100 x 60 leave gaps of 18 and 16.
            const QPointF corner(20.5 + (i % 5) * 118, 20.5 + (i / 5) * 76);
            // Points 0, 2, 4 and 6 take the corners clockwise from the top left.
            item->geometry().setBasePoint(corner, 0);
            item->geometry().setBasePoint(corner + QPointF(100, 0), 2);
            item->geometry().setBasePoint(corner + QPointF(100, 60), 4);
            item->geometry().setBasePoint(corner + QPointF(0, 60), 6);
            // The cycles overlap: shadow and thickness also follow i % 3, so shadows fall on fill
            // mode 0 with thickness 1, and pictures follow i % 4, so they fall on frame mode 0.
            // Changing one divisor changes which combinations are drawn.
            item->setFillMode(i % 3);
            item->setFillColor(QColor::fromHsv((i * 37) % 360, 120, 230));
            item->setFillEndColor(QColor::fromHsv((i * 37 + 90) % 360, 160, 160));
            item->setFillAngle(float(i * 20));
            item->setFrameMode(i % 4);
            item->setFrameThickness(float(1 + i % 3));
            item->setCornerRadius(8);
            item->setFrameShapeParam0(0.5f);
            item->setFrameShapeParam1(0.5f);
            item->setShadowEnabled(i % 3 == 0);
            item->setShadowBlur(4);
            if (i % 4 == 0) {
                item->backgroundImage()->setName(photo);
                // Dividing by 4 first steps the mode from one picture to the next: i = 0, 4, 8, 12
                // give fitted, centred, tiled, stretched, and 16 is fitted again.
                item->backgroundImage()->setImageMode(pictureModes[(i / 4) % 4]);
            }
            if (i % 5 == 0)
                item->setRotation(float(15 * (1 + i % 4)));
            m_items.append(item);
        }
        // The turn is finished before the undo history is dropped, so that what building the page
        // left pending does not add to it afterwards.
        EventLoopTurn::finish();
        m_document.undoManager()->removeAllActions();
    }

    // The element's own cache and its picture's are separate, and both must go for the next
    // drawing to be cold.
    void forgetCaches()
    {
        for (DisplayItem *item : std::as_const(m_items)) {
            item->redraw().markCacheStale();
            item->backgroundImage()->clearCache();
        }
    }

    // Clearing the page to white is part of the timed work. The painter ends with this function,
    // so the image is complete when the caller goes on.
    void draw(QImage &page) const
    {
        page.fill(Qt::white);
        QPainter painter(&page);
        for (DisplayItem *item : m_items)
            item->fastDrawRect(painter, QRectF(QPointF(), PageSize), ElementSelection::Unselected,
                               ElementDrawingCache::Output::Display);
    }

private:
    CalendarDocument m_document;
    CalendarLayout *m_layout = nullptr;
    QList<DisplayItem *> m_items;
};

DrawingPage &page()
{
    static DrawingPage shared;
    return shared;
}

void drawPage(benchmark::State &state, bool cold)
{
    QImage picture(PageSize, QImage::Format_ARGB32_Premultiplied);
    setPageResolution(picture);
    // One untimed drawing fills the caches; without it the first round from the caches would be a
    // cold one.
    page().draw(picture);
    for (auto _ : state) {
        // Done before the timer starts, so a cold round times making the caches and not discarding
        // them.
        if (cold)
            page().forgetCaches();
        QElapsedTimer timer;
        timer.start();
        page().draw(picture);
        FastestTimes::shared().record(state, cold ? "cold" : "from caches", timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void BM_PageCold(benchmark::State &state)
{
    drawPage(state, true);
}

void BM_PageFromCaches(benchmark::State &state)
{
    drawPage(state, false);
}

BENCHMARK(BM_PageCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PageFromCaches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QGuiApplication>(argc, argv);
    FastestTimes::shared().print();
    // The verdict goes by the first rounds, the best ones being printed beside them. A cold time
    // of 20 ms and a cached one of 3 ms give 0.15 and pass; 10 ms and 3 ms give 0.3 and miss,
    // though 3 ms is under the limit.
    const FastestTimes::Rounds cold = FastestTimes::shared().rounds("cold");
    const FastestTimes::Rounds cached = FastestTimes::shared().rounds("from caches");
    // Both times must be above zero, which also guards the divisions when a benchmark recorded no
    // round.
    if (cold.first > 0 && cached.first > 0)
        std::printf("from caches / cold: first %.4f, best %.4f (goal: at most 0.2); from caches, the whole page of "
                    "%d elements: first %.3f ms, best %.3f ms (goal: under 4 ms on one core)%s\n",
                    cached.first / cold.first, cached.best / cold.best, ElementCount, cached.first * 1000,
                    cached.best * 1000, cached.first / cold.first <= 0.2 && cached.first < 0.004 ? "" : "  MISSED");
    // A missed goal shows in the printed line, not in the exit status.
    return 0;
}
