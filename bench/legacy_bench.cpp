// Reading damaged and hostile old files: each must be read within 100 ms.
// The fastest of five reads of each, from bytes in memory to the events and
// pictures the import would take.
#include "exchange/legacy/OV4Repetition.h"
#include "exchange/legacy/readers/ClassicIcons.h"
#include "exchange/legacy/readers/ClassicResourceFile.h"
#include "exchange/legacy/readers/OV4Event.h"
#include "exchange/legacy/readers/OV4File.h"
#include "exchange/legacy/readers/OV4WalkBudget.h"
#include "support/HostileLegacyInputs.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

namespace {

constexpr double GoalMilliseconds = 100;

void read(const HostileLegacyInput &input)
{
    if (input.reader == HostileLegacyInput::Document) {
        if (const std::optional<OV4HunkFile> file = OV4HunkFile::fromContents(input.contents))
            benchmark::DoNotOptimize(OV4File::fromHunkFile(*file).eventDictionaryArray());
    } else if (const std::optional<ClassicResourceFile> file = ClassicResourceFile::fromContents(input.contents)) {
        benchmark::DoNotOptimize(ClassicIcons::iconRecords(*file, QStringLiteral("Hostile.rsrc")));
    }
}

void readHostileInputs(benchmark::State &state)
{
    const QList<HostileLegacyInput> inputs = hostileLegacyInputs();
    QList<double> fastest(inputs.size(), 0);
    for (auto _ : state) {
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            read(inputs.at(i));
            const double milliseconds = timer.nsecsElapsed() / 1e6;
            fastest[i] = fastest[i] == 0 ? milliseconds : std::min(fastest[i], milliseconds);
        }
    }
    for (qsizetype i = 0; i < inputs.size(); ++i)
        std::printf("%-48s %8.2f ms (goal: under %g ms)\n", inputs.at(i).name, fastest.at(i), GoalMilliseconds);
}

// An old event repeating every day from year 1 to 9999, brought into a
// calendar of one year: its days are walked over that year only.
void repeatEveryDayOfAllYears(benchmark::State &state)
{
    OV4Generator daily;
    daily.BaseDate = CalendarDate(1, 1, 1);
    daily.Interval = OV4Duration{.days = 1};
    daily.StartOfRange = daily.BaseDate;
    daily.EndOfRange = CalendarDate(9999, 12, 31);
    OV4Event event;
    event.iterators = {daily};
    for (auto _ : state) {
        OV4WalkBudget budget;
        benchmark::DoNotOptimize(
            OV4Repetition::forEvent(event, daily.BaseDate, CalendarDate(2008, 1, 1), CalendarDate(2008, 12, 31), budget));
    }
}

} // namespace

BENCHMARK(readHostileInputs)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(repeatEveryDayOfAllYears)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
