// Validating every command of a document window's menu bar, as the menus do
// when they open, with 200 elements selected on the page and 10,000 events
// listed beside it: each command asks its responder whether it applies and
// under which title. Goal: under 5 ms, so menus open at once.
#include "bench/support/FastestTimes.h"
#include "tests/support/QuietWindowHost.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/GridPages.h"

#include "app/ApplicationMenus.h"
#include "document/CalendarDocument.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "document/commands/ElementType.h"
#include "editing/DisplayItemController.h"
#include "editing/window/CalendarWindow.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds a year document in memory, saves it, then opens the saved package in a window, so the
// commands are asked in the state an opened document gives them. Only the pass over the command
// list is timed. Each round's time goes to the shared record, from which main prints the result
// after the run; both places must name the step with the same text.
constexpr int EventCount = 10000;
constexpr int ElementCount = 200;
const CalendarDate January(2008, 1, 1);

void BM_ValidateMenuBar(benchmark::State &state)
{
    static const FactorySettings settings;
    GridPages year({January, 12, QSizeF(792, 612), std::nullopt});
    QList<EventLine> lines;
    for (int i = 0; i < EventCount; ++i) {
        EventLine line;
        line.title = QStringLiteral("Event %1").arg(i);
        line.allDay = true;
        // 7919 shares no factor with 366, the days of 2008, so every 366 events in a row cover
        // each day once: event 1 falls 233 days after January 1, event 2 falls 100 days after it.
        // Each day gets 27 or 28 events.
        line.start = line.end = January.dateByAddingDays(i * 7919 % 366);
        lines.append(line);
    }
    year.addEvents(lines);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Year.orvane"));
    // A true result means that the save failed.
    if (DocumentPackage::saveAs(year.document(), path)) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    QuietWindowHost host;
    CalendarWindow window(DocumentLifecycle::open(path).document, host);
    window.show();
    for (int i = 0; i < ElementCount; ++i)
        window.displayItemController().addDisplayItemOfType(int(ElementType::Note));
    window.displayItemController().setSelectedObjects(window.displayItemController().visibleDisplayItems());
    window.focusPageView();
    // Finishes what showing, adding and selecting left pending, so that it does not fall into the
    // first timed round.
    EventLoopTurn::finish();
    QApplication::processEvents();

    const QStringList commands = ApplicationMenus::commands();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        int enabled = 0;
        for (const QString &command : commands)
            enabled += window.router().validate(command).enabled ? 1 : 0;
        // Keeps the count in use, so that the optimizer cannot drop it.
        benchmark::DoNotOptimize(enabled);
        FastestTimes::shared().record(state, "validating the menu bar", timer.nsecsElapsed() / 1e9);
    }
    state.counters["commands"] = double(commands.size());
}

} // namespace

BENCHMARK(BM_ValidateMenuBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QApplication>(argc, argv);
    FastestTimes::shared().printAgainstGoal("validating the menu bar", 0.005,
                                            "for 200 selected elements and 10,000 listed events");
    return 0;
}
