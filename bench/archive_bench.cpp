#include "bench/support/FastestTimes.h"
#include "platform/archive/Archive.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// A title of 20 runs, alternating fonts and colours, as a styled page title
// might carry.
QVariant styledTitle()
{
    AttributedString text;
    for (int i = 0; i < 20; ++i) {
        QFont font(QStringLiteral("DejaVu Sans"), 10 + i % 5);
        font.setBold(i % 2);
        text.append(AttributedString(QStringLiteral("Word %1 ").arg(i), {
            {FontAttributeName, font},
            {ForegroundColorAttributeName, QColor::fromHsv(i * 17, 200, 180)},
        }));
    }
    text.setAttribute(QVariant::fromValue(ParagraphStyle{TextAlignment::Center}), ParagraphStyleAttributeName);
    return QVariant::fromValue(text);
}

void encodeStyledText(benchmark::State &state)
{
    const QVariant value = styledTitle();
    for (auto _ : state)
        benchmark::DoNotOptimize(Archive::encode(value));
    state.counters["encodes"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void decodeStyledText(benchmark::State &state)
{
    const QByteArray data = *Archive::encode(styledTitle());
    for (auto _ : state)
        benchmark::DoNotOptimize(Archive::decode(data));
    state.counters["decodes"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(data.size());
}

BENCHMARK(encodeStyledText);
BENCHMARK(decodeStyledText);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QGuiApplication>(argc, argv);
    return 0;
}
