// What one read of an attribute costs: by its name, through a resolved key,
// and through the entities' own getters, plain numbers and archived colours
// and fonts alike (against decoding the archive on every read). Each figure
// is the fastest run's time divided by the reads.
#include "bench/support/FastestTimes.h"
#include "model/CalendarEvent.h"
#include "model/DisplayStyle.h"
#include "model/OVManagedObjectContext.h"
#include "platform/archive/Archive.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int objectCount = 10000;

const QString HeightName = QStringLiteral("height");
const AttributeKey HeightKey(HeightName);

struct Fixture
{
    Fixture()
    {
        for (int i = 0; i < objectCount; ++i) {
            auto *event = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
            event->minimalSetupAfterInsert();
            event->setHeight(float(i));
            events.push_back(event);
            DisplayStyle *style = event->displayStyle();
            style->setFillColor(QColor::fromHsv(i % 360, 200, 200));
            style->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 8 + i % 12));
            styles.push_back(style);
        }
        EventLoopTurn::finish();
    }

    OVManagedObjectContext context;
    std::vector<CalendarEvent *> events;
    std::vector<DisplayStyle *> styles;
};

Fixture &fixture()
{
    static Fixture shared;
    return shared;
}

std::map<std::string, double> &nanosecondsPerRead()
{
    static std::map<std::string, double> figures;
    return figures;
}

// Times `read` over every object of the fixture and keeps the fastest run.
template<class Objects, class Read>
void measure(benchmark::State &state, const char *name, const Objects &objects, Read read)
{
    double sum = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (auto *object : objects)
            sum += read(*object);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        double &best = nanosecondsPerRead()[name];
        const double perRead = seconds * 1e9 / double(objects.size());
        if (best == 0 || perRead < best)
            best = perRead;
    }
    benchmark::DoNotOptimize(sum);
}

void BM_ByName(benchmark::State &state)
{
    measure(state, "by name", fixture().events,
            [](const ManagedObject &event) { return double(event.valueForKey(HeightName).toFloat()); });
}

void BM_ByKey(benchmark::State &state)
{
    measure(state, "by resolved key", fixture().events,
            [](const ManagedObject &event) { return double(event.primitiveValueForKey(HeightKey).toFloat()); });
}

void BM_Getter(benchmark::State &state)
{
    measure(state, "height()", fixture().events, [](const Event &event) { return double(event.height()); });
}

void BM_ColorGetter(benchmark::State &state)
{
    measure(state, "fillColor()", fixture().styles,
            [](const DisplayStyle &style) { return style.fillColor().redF(); });
}

// What a font getter would cost if it decoded the archive on every read.
void BM_FontDecodedEachRead(benchmark::State &state)
{
    measure(state, "decoding a font", fixture().styles, [](const DisplayStyle &style) {
        const std::optional<QVariant> font = Archive::decode(style.primitiveValueForKey(QStringLiteral("textFontData")).toByteArray());
        return font ? double(font->value<QFont>().pointSize()) : 0.0;
    });
}

void BM_FontGetter(benchmark::State &state)
{
    measure(state, "textFont()", fixture().styles,
            [](const DisplayStyle &style) { return double(style.textFont().pointSize()); });
}

BENCHMARK(BM_ByName)->UseManualTime()->Iterations(50);
BENCHMARK(BM_ByKey)->UseManualTime()->Iterations(50);
BENCHMARK(BM_Getter)->UseManualTime()->Iterations(50);
BENCHMARK(BM_ColorGetter)->UseManualTime()->Iterations(10);
BENCHMARK(BM_FontDecodedEachRead)->UseManualTime()->Iterations(10);
BENCHMARK(BM_FontGetter)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication(argc, argv);
    for (const auto &[name, nanoseconds] : nanosecondsPerRead())
        std::printf("%-18s %9.1f ns per read\n", name.c_str(), nanoseconds);
    return 0;
}
