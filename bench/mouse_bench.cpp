// Editing the page with the mouse, on the page view as a document window
// shows it (the offscreen screen), in a scroll view of 700 x 500 pixels at
// 100 %.
//
// A page of March 2008 with 200 events (the benchmarks' mix) on a monthly
// layout of 792 x 612 points, its month grid filling the page, with a note
// of 150 x 80 points over the grid, its layers made before the clock starts:
// - move step: the note dragged 5 points further (alternately right and
//   left), the pointer's move handled and what it changed painted and put on
//   the screen;
// - overlay step: the selection's feedback painted again alone (a step of
//   a band or of the outline's dashes), the page under it copied.
//
// Goals: a move step under 16 ms (a frame) on one core; an overlay step
// under 2 ms.
#include "bench/support/FastestTimes.h"
#include "bench/support/RealisticEvents.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/GridPages.h"

#include "document/CalendarLayout.h"
#include "document/commands/ElementCreation.h"
#include "editing/CalendarView.h"
#include "editing/OVScrollView.h"
#include "editing/PageOverlay.h"
#include "elements/items/DisplayItem.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int PageEvents = 200;
const QSize ViewSize(700, 500);
const CalendarDate March(2008, 3, 1);
const QPointF NoteCentre(300, 200);

void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        EventLoopTurn::finish();
        QApplication::processEvents();
    }
}

class MarchWithNote
{
public:
    MarchWithNote()
        : m_pages({March, 1, QSizeF(792, 612), std::nullopt})
    {
        static const FactorySettings settings;
        m_pages.addEvents(RealisticEvents::lines(RealisticEvents::make(PageEvents, March, 31)));
        m_note = ElementCreation(m_pages.document()).addDisplayItemOfType(ElementType::Note, NoteCentre);
        m_note->setWidth(150);
        m_note->setHeight(80);
        m_scroll = new OVScrollView(m_pages.document(), &m_window);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setGeometry(QRect(QPoint(0, 0), ViewSize));
        m_window.resize(ViewSize);
        m_window.show();
        settle();
    }

    CalendarView &view() { return m_scroll->calendarView(); }
    PageOverlay &overlay() { return m_scroll->overlay(); }
    DisplayItem &note() { return *m_note; }

private:
    GridPages m_pages;
    QWidget m_window;
    OVScrollView *m_scroll = nullptr;
    DisplayItem *m_note = nullptr;
};

MarchWithNote &march()
{
    // Left for the process's end to take: its document must not outlive the
    // application object in a static's destructor.
    static MarchWithNote &shared = *new MarchWithNote;
    return shared;
}

void sendMouse(QWidget &view, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void BM_MoveStep(benchmark::State &state)
{
    MarchWithNote &page = march();
    CalendarView &view = page.view();
    QPointF pointer = view.viewPoint(PagePoint(NoteCentre)).value;
    sendMouse(view, QEvent::MouseButtonPress, pointer, Qt::LeftButton);
    // Past the threshold, so that every step below moves the note.
    pointer += QPointF(10, 0);
    sendMouse(view, QEvent::MouseMove, pointer, Qt::LeftButton);
    settle();
    double direction = 1;
    int stepsMoved = 0;
    for (auto _ : state) {
        const float before = page.note().x();
        direction = -direction;
        pointer += QPointF(5 * direction, 0);
        QElapsedTimer timer;
        timer.start();
        sendMouse(view, QEvent::MouseMove, pointer, Qt::LeftButton);
        EventLoopTurn::finish();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        FastestTimes::shared().record(state, "move step", timer.nsecsElapsed() / 1e9);
        stepsMoved += page.note().x() != before ? 1 : 0;
    }
    sendMouse(view, QEvent::MouseButtonRelease, pointer, Qt::NoButton);
    settle();
    if (stepsMoved < int(state.iterations()))
        state.SkipWithError("a step did not move the note");
}

void BM_OverlayStep(benchmark::State &state)
{
    MarchWithNote &page = march();
    settle();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        page.overlay().update();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        FastestTimes::shared().record(state, "overlay step", timer.nsecsElapsed() / 1e9);
    }
}

BENCHMARK(BM_MoveStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_OverlayStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QApplication>(argc, argv);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    times.printAgainstGoal("move step", 0.016, "a note dragged over the 200-event March page, painted");
    times.printAgainstGoal("overlay step", 0.002, "the selection's feedback painted again, the page copied");
    return 0;
}
