// The page view on the screen (the offscreen one), as a document window
// shows it, in a scroll view of 700 x 500 pixels at one pixel to the point.
//
// A page of March 2008 with 200 events (the benchmarks' mix) on a monthly
// layout of 792 x 612 points, its month grid filling the page, its layers
// made before the clock starts:
// - expose: everything in view painted again from the caches, as after
//   another window uncovered it;
// - scroll step: one step of the scroll bar's arrow (20 pixels) and what
//   it has painted, down and back up the page;
// each at 100 % and 400 %. Then a document of 2008 with 10,000 events
// (the same mix), saved as a package, opened and shown until its page is
// drawn.
//
// Goals: each repaint under 16 ms (a frame) on one core; the document opened
// to a drawn page under 1 s.
#include "bench/support/FastestTimes.h"
#include "bench/support/RealisticEvents.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/GridPages.h"

#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "editing/CalendarView.h"
#include "editing/OVScrollView.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int PageEvents = 200;
constexpr int YearEvents = 10000;
const QSize ViewSize(700, 500);
const CalendarDate March(2008, 3, 1);
const CalendarDate January(2008, 1, 1);

void useFactorySettings()
{
    static const FactorySettings settings;
}

// A document's page view in its scroll view, alone in a shown window.
class ShownView
{
public:
    explicit ShownView(CalendarDocument &document)
        : m_scroll(new OVScrollView(document, &m_window))
    {
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setGeometry(QRect(QPoint(0, 0), ViewSize));
        m_window.resize(ViewSize);
        QObject::connect(&m_scroll->calendarView(), &CalendarView::pageDrawn, [this] { ++m_passes; });
        m_window.show();
        drawn();
    }

    OVScrollView &scroll() { return *m_scroll; }
    int passes() const { return m_passes; }

    // Runs the event loop until the page has been drawn once more.
    void drawn()
    {
        const int before = m_passes;
        while (m_passes == before) {
            EventLoopTurn::finish();
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

private:
    QWidget m_window;
    OVScrollView *m_scroll;
    int m_passes = 0;
};

class MarchOnScreen
{
public:
    MarchOnScreen()
        : m_pages({March, 1, QSizeF(792, 612), std::nullopt})
    {
        m_pages.addEvents(RealisticEvents::lines(RealisticEvents::make(PageEvents, March, 31)));
        m_view = std::make_unique<ShownView>(m_pages.document());
    }

    // At `percent`, with everything in view drawn once.
    ShownView &at(double percent)
    {
        if (m_pages.layout().scale() != percent) {
            m_pages.layout().setScale(percent);
            m_view->drawn();
        }
        return *m_view;
    }

private:
    GridPages m_pages;
    std::unique_ptr<ShownView> m_view;
};

MarchOnScreen &march()
{
    useFactorySettings();
    // Left for the process's end to take: its document must not outlive the
    // application object in a static's destructor.
    static MarchOnScreen &shared = *new MarchOnScreen;
    return shared;
}

const char *exposeStep(double percent)
{
    return percent == 100 ? "expose 100 %" : "expose 400 %";
}

const char *scrollStep(double percent)
{
    return percent == 100 ? "scroll step 100 %" : "scroll step 400 %";
}

void BM_Expose(benchmark::State &state)
{
    const double percent = double(state.range(0));
    ShownView &view = march().at(percent);
    // The page covers the whole view at either zoom; the window system's
    // expose asks it for all of it.
    CalendarView &page = view.scroll().calendarView();
    for (auto _ : state) {
        const int passes = view.passes();
        // The view keeps what it drew; an expose of a page it must draw again.
        page.redrawPage();
        QElapsedTimer timer;
        timer.start();
        page.repaint();
        FastestTimes::shared().record(state, exposeStep(percent), timer.nsecsElapsed() / 1e9);
        if (view.passes() == passes)
            state.SkipWithError("the expose painted nothing");
    }
}

void BM_ScrollStep(benchmark::State &state)
{
    const double percent = double(state.range(0));
    ShownView &view = march().at(percent);
    QScrollBar *bar = view.scroll().verticalScrollBar();
    int direction = 1;
    for (auto _ : state) {
        if (const int next = bar->value() + direction * bar->singleStep(); next > bar->maximum() || next < 0)
            direction = -direction;
        const int value = bar->value();
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->value() + direction * bar->singleStep());
        // What the move left to paint, painted (or copied from what the
        // view drew before) and put on the screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        FastestTimes::shared().record(state, scrollStep(percent), timer.nsecsElapsed() / 1e9);
        if (bar->value() == value)
            state.SkipWithError("the scroll bar did not move");
    }
}

QString savedYearPackage(const QTemporaryDir &folder)
{
    GridPages year({January, 12, QSizeF(792, 612), std::nullopt});
    year.addEvents(RealisticEvents::lines(RealisticEvents::make(YearEvents, January, 366)));
    const QString path = folder.filePath(QStringLiteral("Year.orvane"));
    if (DocumentPackage::saveAs(year.document(), path))
        return {};
    return path;
}

void BM_OpenToDrawnPage(benchmark::State &state)
{
    useFactorySettings();
    const QTemporaryDir folder;
    const QString path = savedYearPackage(folder);
    if (path.isEmpty()) {
        state.SkipWithError("the year did not save");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        DocumentOpenResult opened = DocumentLifecycle::open(path);
        if (!opened.document) {
            state.SkipWithError("the year did not open");
            return;
        }
        auto view = std::make_unique<ShownView>(*opened.document);
        FastestTimes::shared().record(state, "open to drawn page", timer.nsecsElapsed() / 1e9);
        view.reset();
        opened.document.reset();
        EventLoopTurn::finish();
    }
}

BENCHMARK(BM_Expose)->Arg(100)->Arg(400)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_ScrollStep)->Arg(100)->Arg(400)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_OpenToDrawnPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QApplication>(argc, argv);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    for (double percent : {100.0, 400.0}) {
        times.printAgainstGoal(exposeStep(percent), 0.016, "the March page in view painted again from its caches");
        times.printAgainstGoal(scrollStep(percent), 0.016, "one arrow step of the scroll bar, painted");
    }
    times.printAgainstGoal("open to drawn page", 1.0, "a document of 10,000 events opened and its page drawn");
    return 0;
}
