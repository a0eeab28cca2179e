// A year of monthly pages, each a month grid filling the page, exported as
// web pages with their elements as PNG pictures: without shrinking (goal:
// under 2 s), and with pngcrush on a pool of one worker and of every core,
// with the bytes the pictures take each way.
#include "bench/support/FastestTimes.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/GridPages.h"
#include "tests/tools/ToolExportView.h"
#include "tests/tools/ToolPrompter.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "exchange/export/ExportControllers.h"
#include "exchange/web/PictureShrinker.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/values/Clock.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

struct Environment
{
    FactorySettings settings;
    ToolPrompter nobody;
    ScopedPrompter noDialogs{nobody};
    ScopedClock today{CalendarDate(2024, 1, 1)};
    GridPages pages{GridPages::Setup{CalendarDate(2024, 1, 1), 12}};
    CalendarDocument *document = &pages.document();
    ToolExportView view{*document};
    ExportControllers hub{&view};
};

Environment &environment()
{
    static Environment shared;
    return shared;
}

std::map<std::string, qint64> &pictureBytes()
{
    static std::map<std::string, qint64> bytes;
    return bytes;
}

void exportYear(benchmark::State &state, const char *step, const PictureShrinker::Options &shrinking)
{
    Environment &env = environment();
    WebExportController &exporter = env.hub.webExportController();
    const CalendarLayout &layout = *env.document->currentLayout();
    for (auto _ : state) {
        QTemporaryDir folder;
        WebExportSettings settings({layout.layoutPageCount(), layout.currentPage()});
        settings.setExportRangeStyle(WebExportSettings::AllPages);
        exporter.settings() = settings;
        exporter.setShrinking(shrinking);
        QElapsedTimer clock;
        clock.start();
        const auto outcome = exporter.createExportFilesWithIndex(folder.filePath(QStringLiteral("index.html")),
                                                                 WebExportController::Replacing::Replace);
        FastestTimes::shared().record(state, step, clock.nsecsElapsed() / 1e9);
        if (outcome != WebExportController::Outcome::Finished)
            state.SkipWithError("the export failed");
        qint64 bytes = 0;
        for (QDirIterator it(folder.path(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            bytes += QFileInfo(it.next()).size();
        pictureBytes()[step] = bytes;
    }
}

void BM_ExportWithoutShrinking(benchmark::State &state)
{
    exportYear(state, "12 pages, no shrinking", {QString()});
}

void BM_ExportShrinkingOneWorker(benchmark::State &state)
{
    if (PictureShrinker::defaultToolPath().isEmpty())
        return state.SkipWithError("pngcrush is not installed");
    exportYear(state, "12 pages, pngcrush, 1 worker", {PictureShrinker::defaultToolPath(), std::chrono::seconds(60), 1});
}

void BM_ExportShrinkingAllCores(benchmark::State &state)
{
    if (PictureShrinker::defaultToolPath().isEmpty())
        return state.SkipWithError("pngcrush is not installed");
    exportYear(state, "12 pages, pngcrush, all cores", {PictureShrinker::defaultToolPath(), std::chrono::seconds(60),
                                                        PictureShrinker::idealThreadCount()});
}

BENCHMARK(BM_ExportWithoutShrinking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportShrinkingOneWorker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportShrinkingAllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QApplication>(argc, argv);
    FastestTimes::shared().print();
    std::printf("goal: 12 pages without shrinking under 2 s\n");
    for (const auto &[step, bytes] : pictureBytes())
        std::printf("%-32s pictures: %lld bytes\n", step.c_str(), qint64(bytes));
    return 0;
}
