#include "bench/support/FastestTimes.h"
#include "elements/tokens/DateTokenKinds.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenConstants.h"
#include "elements/tokens/TokenString.h"
#include "elements/tokenviews/KWTokenTextView.h"
#include "platform/text/TextConstants.h"
#include "platform/values/CalendarDate.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <benchmark/benchmark.h>

namespace {

// A page title as a weekly layout might have it: "Week of Tuesday 5
// February 2008 (2008-2009)", each date part a token, in a styled font.
AttributedString weekTitle()
{
    const AttributedString::Attributes look{{FontAttributeName, QFont(QStringLiteral("DejaVu Sans"), 18)},
                                            {ForegroundColorAttributeName, QColor(40, 60, 120)}};
    AttributedString title(QStringLiteral("Week of "), look);
    const auto addToken = [&](const KWTokenPointer &token, const QString &after) {
        AttributedString pair = *tokenStringWithToken(token);
        pair.addAttributes(look);
        title.append(pair);
        title.append(AttributedString(after, look));
    };
    addToken(OVDateToken::dateTokenWithType(DateTokenWeekDayType, DateTokenWeekDayNameSubtype), QStringLiteral(" "));
    addToken(OVDateToken::monthDayToken(), QStringLiteral(" "));
    addToken(OVDateToken::dateTokenWithType(DateTokenMonthType, DateTokenMonthNameSubtype), QStringLiteral(" "));
    addToken(OVDateToken::yearToken(), QStringLiteral(" ("));
    const auto range = OVDateToken::yearToken();
    range->setTypeFlags(DateTokenCalendarRangeFlag);
    addToken(range, QStringLiteral(")"));
    return title;
}

// What every redraw of a titled element does: resolve its tokens for the page.
void resolveTitleForPage(benchmark::State &state)
{
    const AttributedString title = weekTitle();
    const QVariantMap params{{DateTokenDateParam, QVariant::fromValue(CalendarDate(2008, 2, 5))}};
    for (auto _ : state)
        benchmark::DoNotOptimize(displayableAttributedStringWithParams(title, params));
    state.counters["titles"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Reading a stored or pasted title, with every check.
void readTitleArchive(benchmark::State &state)
{
    const QByteArray data = *tokenStringArchive(weekTitle());
    for (auto _ : state)
        benchmark::DoNotOptimize(tokenStringFromArchive(data));
    state.counters["reads"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(data.size());
}

// Beginning to edit a title: filling the editor and laying it out.
void fillTitleEditor(benchmark::State &state)
{
    const AttributedString title = weekTitle();
    KWTokenTextView view;
    view.resize(500, 60);
    for (auto _ : state) {
        view.setAttributedString(title);
        benchmark::DoNotOptimize(view.document()->size());
    }
    state.counters["fills"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(resolveTitleForPage);
BENCHMARK(readTitleArchive);
BENCHMARK(fillTitleEditor);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QApplication>(argc, argv);
    return 0;
}
