// The element clipboard of the page view, as a document window has it (the
// offscreen screen, a scroll view of 700 x 500 pixels at 100 %).
//
// A page of March 2008 with 200 events (the benchmarks' mix) on a monthly
// layout of 792 x 612 points, its month grid filling the page:
// - copy grid: the month grid copied with all it offers other programs
//   (its form, PNG, TIFF, PDF, and EPS with Alt held): drawn once, the
//   encoded forms made when a program asks for them;
// - copy grid, every type taken: the same with each of its types then
//   taken from the clipboard, as a program pasting them all would (no goal:
//   EPS, converted from the PDF by the PDF library, takes most of it);
// - paste 50: fifty notes pasted onto the page, made and selected (the
//   paste undone outside the clock).
//
// Goals: a copy under 250 ms; a paste of 50 elements under 100 ms.
#include "bench/support/FastestTimes.h"
#include "bench/support/RealisticEvents.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/GridPages.h"

#include "document/CalendarLayout.h"
#include "document/commands/ElementCreation.h"
#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "editing/OVScrollView.h"
#include "editing/PageClipboard.h"
#include "elements/items/DisplayItem.h"
#include "grids/CellGrid.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/ScopedKeyModifiers.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>

#include <benchmark/benchmark.h>

namespace {

constexpr int PageEvents = 200;
constexpr int PastedNotes = 50;
const QSize ViewSize(700, 500);
const CalendarDate March(2008, 3, 1);

void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        EventLoopTurn::finish();
        QApplication::processEvents();
    }
}

class MarchPage
{
public:
    MarchPage()
        : m_pages({March, 1, QSizeF(792, 612), std::nullopt})
    {
        static const FactorySettings settings;
        m_pages.addEvents(RealisticEvents::lines(RealisticEvents::make(PageEvents, March, 31)));
        m_scroll = new OVScrollView(m_pages.document(), &m_window);
        m_scroll->setGeometry(QRect(QPoint(0, 0), ViewSize));
        m_window.resize(ViewSize);
        m_window.show();
        settle();
    }

    CalendarView &view() { return m_scroll->calendarView(); }
    GridPages &pages() { return m_pages; }

private:
    GridPages m_pages;
    QWidget m_window;
    OVScrollView *m_scroll = nullptr;
};

MarchPage &march()
{
    // Left for the process's end to take: its document must not outlive the
    // application object in a static's destructor.
    static MarchPage &shared = *new MarchPage;
    return shared;
}

enum class TypesTaken {
    None,
    Every,
};

// The grid copied alone with Alt held, and then, if asked, each of its types
// taken from the clipboard.
void copyMonthGrid(benchmark::State &state, const char *step, TypesTaken taken)
{
    MarchPage &page = march();
    CalendarView &view = page.view();
    view.displayItemController().setSelectedObjects({&page.pages().grid()});
    settle();
    const ScopedKeyModifiers option(OptionKeyModifier);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        view.clipboard().copySelection(PageClipboard::SelfHandling::Refused);
        const QMimeData &copied = *QApplication::clipboard()->mimeData();
        if (taken == TypesTaken::Every) {
            for (const QString &type : copied.formats()) {
                if (copied.data(type).isEmpty())
                    state.SkipWithError("the copy gave a type without data");
            }
        }
        FastestTimes::shared().record(state, step, timer.nsecsElapsed() / 1e9);
    }
    if (QApplication::clipboard()->mimeData()->formats().size() < 5)
        state.SkipWithError("the copy lacks some of its types");
}

void BM_CopyMonthGrid(benchmark::State &state)
{
    copyMonthGrid(state, "copy grid", TypesTaken::None);
}

void BM_CopyMonthGridAndTakeEveryType(benchmark::State &state)
{
    copyMonthGrid(state, "copy grid, every type taken", TypesTaken::Every);
}

void BM_PasteFiftyElements(benchmark::State &state)
{
    MarchPage &page = march();
    CalendarView &view = page.view();
    QList<DisplayItem *> notes;
    ElementCreation creation(page.pages().document());
    for (int i = 0; i < PastedNotes; ++i)
        notes.append(creation.addDisplayItemOfType(ElementType::Note, QPointF(100 + i * 5, 100 + i * 3)));
    view.displayItemController().setSelectedObjects(notes);
    view.clipboard().copySelection(PageClipboard::SelfHandling::Refused);
    settle();
    UndoManager &undo = *page.pages().document().undoManager();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QList<DisplayItem *> pasted = view.clipboard().pasteDisplayItems(CalendarLayout::PageScope::CurrentPage);
        FastestTimes::shared().record(state, "paste 50", timer.nsecsElapsed() / 1e9);
        if (pasted.size() != PastedNotes)
            state.SkipWithError("the paste made the wrong number of elements");
        state.PauseTiming();
        EventLoopTurn::finish();
        undo.undo();
        settle();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_CopyMonthGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CopyMonthGridAndTakeEveryType)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteFiftyElements)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QApplication>(argc, argv);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    times.printAgainstGoal("copy grid", 0.25, "the 200-event month grid copied with all its types");
    times.printAgainstGoal("paste 50", 0.1, "fifty elements pasted, made and selected");
    return 0;
}
