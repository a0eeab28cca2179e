// Opening a big document as a user does: File > Open chooses a package of a
// year (2008, a month grid a page) holding 10,000 or 100,000 events in the
// benchmarks' mix, and the time runs until the new window, with its event
// list showing, has drawn its page. The memory is the growth of the
// process's peak resident size over what it held before the open; and what
// the heap still holds once the window is closed. Each count opens in a
// process of its own: its first round is the program's first open, judged
// against the goals.
// Goals: 10,000 events under 700 ms; 100,000 under 4 s within 400 MB; each
// closed giving back all but 10 MB.
//
// The packages are made at start by a child run of this program
// (`--make-package PATH COUNT`) through the program's own save path, so that
// what making them kept and freed does not count against the open.
#include "bench/support/FastestTimes.h"
#include "bench/support/HeapInUse.h"
#include "bench/support/YearPackage.h"
#include "tests/support/TemporaryDataFolders.h"
#include "tests/tools/FactorySettings.h"

#include "app/AppDelegate.h"
#include "app/WindowOrder.h"
#include "editing/window/CalendarWindow.h"
#include "editing/window/EventListSplit.h"
#include "editing/window/EventListWindowPart.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>

namespace {

constexpr int SmallCount = 10000;
constexpr int BigCount = 100000;

QTemporaryDir &packageFolder()
{
    static QTemporaryDir folder;
    return folder;
}

const QString &packageOf(int count)
{
    static std::map<int, QString> made;
    QString &path = made[count];
    if (path.isEmpty()) {
        const QString wanted = packageFolder().filePath(QStringLiteral("Year %1.orvane").arg(count));
        const int status = QProcess::execute(QCoreApplication::applicationFilePath(),
                                             {QStringLiteral("--make-package"), wanted, QString::number(count)});
        if (status == 0)
            path = wanted;
    }
    return path;
}

// The names of the figures of an open of `count` events.
std::string openStep(int count)
{
    return QStringLiteral("open %1 events").arg(QLocale(QLocale::English).toString(count)).toStdString();
}

// What the heap holds once the window is closed, beyond what it held
// before the open, in MB.
std::string keptFigure(int count)
{
    return openStep(count) + " kept after closing";
}

// The application as it launches, up to its first window, answering the
// Open panel from a script. Launching is left unfinished so that closing
// each opened window does not end the run.
class Application
{
public:
    Application()
    {
        m_delegate.applicationWillFinishLaunching();
        EventLoopTurn::finish();
    }

    // File > Open of `package` up to its page drawn; the window, or null.
    CalendarWindow *openAndDraw(const QString &package)
    {
        m_prompter.answerOpenPanel(package);
        m_delegate.applicationCommands().perform(QStringLiteral("openDocument:"));
        CalendarWindow *window = m_delegate.documentController().frontmostWindow();
        if (!window)
            return nullptr;
        bool drawn = false;
        QObject::connect(window, &CalendarWindow::pageDrawn, window, [&drawn] { drawn = true; });
        while (!drawn)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EventLoopTurn::finish();
        return window;
    }

    void close(CalendarWindow *window)
    {
        window->closeWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EventLoopTurn::finish();
    }

private:
    const TemporaryDataFolders m_dataFolders;
    const FactorySettings m_settings;
    ScriptedPrompter m_prompter;
    ScopedPrompter m_scripted{m_prompter};
    WindowOrder m_order;
    AppDelegate m_delegate{&m_order};
};

void BM_OpenToDrawnPage(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString package = packageOf(count);
    if (package.isEmpty()) {
        state.SkipWithError("the package could not be made");
        return;
    }
    Application application;
    const std::string step = openStep(count);
    for (auto _ : state) {
        const size_t heapBefore = heapInUse();
        const StepUsage usage;
        CalendarWindow *window = application.openAndDraw(package);
        const StepUsage::Figures figures = usage.finish();
        if (!window || !window->eventList().split().isListShowing()) {
            state.SkipWithError("the window did not open with its event list");
            return;
        }
        FastestTimes::shared().recordUsage(state, step.c_str(), figures);
        application.close(window);
        FastestTimes::shared().keep(keptFigure(count),
                                    (double(heapInUse()) - double(heapBefore)) / (1 << 20));
    }
}

BENCHMARK(BM_OpenToDrawnPage)->Arg(SmallCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenToDrawnPage)->Arg(BigCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void printAgainstGoal(int count, double goalSeconds, std::optional<double> goalMegabytes = std::nullopt)
{
    const StepUsage::Figures first = FastestTimes::shared().usage(openStep(count));
    if (first.seconds == 0)
        return;
    const double kept = FastestTimes::shared().figure(keptFigure(count)).first;
    // Closing the window gives back what the open took, but for the
    // program's caches of fonts and pictures.
    constexpr double keptGoal = 10;
    const bool met = first.seconds < goalSeconds && (!goalMegabytes || first.peakMegabytes < *goalMegabytes)
        && kept < keptGoal;
    const QString memoryGoal = goalMegabytes ? QStringLiteral(" within %1 MB").arg(*goalMegabytes) : QString();
    std::printf("%s, first round: %.0f ms wall, %.0f ms processor, %.0f MB peak; %.1f MB kept after closing (goal: "
                "under %.0f ms%s, under %.0f MB kept)%s\n",
                openStep(count).c_str(), first.seconds * 1000, first.processorSeconds * 1000, first.peakMegabytes,
                kept, goalSeconds * 1000, qPrintable(memoryGoal), keptGoal, met ? "" : "  MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> made = yearPackageAsked(argc, argv))
        return *made;
    runBenchmarksWithApplication<QApplication>(argc, argv);
    printAgainstGoal(SmallCount, 0.7);
    printAgainstGoal(BigCount, 4, 400);
    return 0;
}
