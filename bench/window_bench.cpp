// A document of 10,000 events (a year of 2008 on one month grid a page, about
// 27 events a day) opened from its package to a drawn window: the package
// read with its version check and settings, the window made with its
// toolbar, menus' commands and the bar under the page, shown, and its page
// drawn once. Goal: under 1 s.
#include "bench/support/FastestTimes.h"
#include "tests/tools/FactorySettings.h"
#include "tests/support/QuietWindowHost.h"
#include "tests/tools/GridPages.h"

#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "editing/window/CalendarWindow.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int EventCount = 10000;
const CalendarDate January(2008, 1, 1);

QList<EventLine> yearOfEvents()
{
    QList<EventLine> lines;
    for (int i = 0; i < EventCount; ++i) {
        EventLine line;
        const CalendarDate day = January.dateByAddingDays(i * 7919 % 366);
        line.title = QStringLiteral("Event %1").arg(i);
        line.allDay = i % 5 == 0;
        line.start = line.allDay ? day : CalendarDate::fromDayNumber(day.dayNumber(), (8 + i % 9) * 3600);
        line.end = line.allDay ? day : line.start.dateByAddingSeconds(3600);
        lines.append(line);
    }
    return lines;
}

const QString &packagePath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        static const FactorySettings settings;
        GridPages year({January, 12, QSizeF(792, 612), std::nullopt});
        year.addEvents(yearOfEvents());
        const QString saved = folder.filePath(QStringLiteral("Year.orvane"));
        if (DocumentPackage::saveAs(year.document(), saved))
            std::fprintf(stderr, "the document could not be saved\n");
        return saved;
    }();
    return path;
}

void BM_OpenToDrawnWindow(benchmark::State &state)
{
    const QString path = packagePath();
    QuietWindowHost host;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        DocumentOpenResult opened = DocumentLifecycle::open(path);
        auto *window = new CalendarWindow(std::move(opened.document), host);
        window->show();
        const QPixmap drawn = window->grab();
        const double seconds = timer.nsecsElapsed() / 1e9;
        benchmark::DoNotOptimize(drawn.cacheKey());
        FastestTimes::shared().record(state, "opened to a drawn window", seconds);
        delete window;
        EventLoopTurn::finish();
    }
}

BENCHMARK(BM_OpenToDrawnWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QApplication>(argc, argv);
    FastestTimes::shared().print();
    if (const FastestTimes::Rounds opened = FastestTimes::shared().rounds("opened to a drawn window"); opened.first > 0)
        std::printf("opened to a drawn window: first %.0f ms, best %.0f ms for %d events (goal: under 1000 ms)%s\n",
                    opened.first * 1000, opened.best * 1000, EventCount, opened.first < 1 ? "" : "  MISSED");
    return 0;
}
