// Month pages with their events, drawn as the program draws them (the page
// renderer's document: a monthly layout of 792 x 612 points whose page holds
// one month grid in its built-in look filling it).
//
// One page with 200 events in March 2008 (a fifth all-day, a tenth of them
// lasting two to four days, the rest timed at one of nine hours; titles of
// one to four words), drawn into a picture at 100 % as the page view does:
// - cold: nothing kept from before: the grid a hair wider each run, so its
//   cells, every title's layout and its drawing layers are made anew, and
//   the calendar's day lists dropped;
// - redrawn: the grid changed so that it must be drawn again (its cells and
//   layers made anew) while the titles' layouts and the day lists are kept,
//   as after a change of one event or of the selection;
// - from the cache: the page drawn again with nothing changed.
// Then 12 pages of 2008 with 5,000 events (the same mix, and every 100th
// repeating weekly ten times) written to one PDF, as printing to a file does.
//
// Goals: redrawn under 16 ms (a frame), cold under 50 ms, and the 12-page
// PDF under 1.1 s (ten times faster than a command-line month calendar
// generator and a PostScript-to-PDF conversion of the same months).
#include "bench/support/FastestTimes.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/GridPages.h"

#include "document/CalendarLayout.h"
#include "grids/CellGrid.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/text/PageResolution.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int PageEvents = 200;
constexpr int YearEvents = 5000;
constexpr int RepeatEvery = 100;
const CalendarDate March(2008, 3, 1);
const CalendarDate January(2008, 1, 1);

const QStringList Words{QStringLiteral("Lunch"),   QStringLiteral("with"),     QStringLiteral("the"),
                        QStringLiteral("regional"), QStringLiteral("planning"), QStringLiteral("team"),
                        QStringLiteral("Dentist"), QStringLiteral("at"),       QStringLiteral("noon")};

// The i-th event of the mix, on day `day` of the days from `first`.
EventLine mixedEvent(int i, const CalendarDate &first, int days)
{
    EventLine line;
    const CalendarDate day = first.dateByAddingDays(i * 7919 % days);
    QStringList title;
    for (int word = 0; word <= i % 4; ++word)
        title << Words[(i + word * 5) % Words.size()];
    line.title = title.join(u' ');
    line.allDay = i % 5 == 0;
    if (line.allDay) {
        line.start = day;
        line.end = i % 10 == 0 ? day.dateByAddingDays(1 + i % 3) : day;
    } else {
        line.start = CalendarDate::fromDayNumber(day.dayNumber(), (8 + i % 9) * 3600);
        line.end = line.start.dateByAddingSeconds(3600);
    }
    return line;
}

QList<EventLine> mixedEvents(int count, const CalendarDate &first, int days, int repeatEvery = 0)
{
    QList<EventLine> lines;
    for (int i = 0; i < count; ++i) {
        EventLine line = mixedEvent(i, first, days);
        if (repeatEvery && i % repeatEvery == 0)
            line.rule = QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=10");
        lines.append(line);
    }
    return lines;
}

// Settings as a new user has them, for the events' and the grid's colours.
void useFactorySettings()
{
    static const FactorySettings settings;
}

class MarchPage
{
public:
    MarchPage()
        : m_pages({March, 1, QSizeF(792, 612), std::nullopt})
        , m_picture(QSize(792, 612), QImage::Format_ARGB32_Premultiplied)
    {
        m_pages.addEvents(mixedEvents(PageEvents, March, 31));
        m_pages.showPage(0);
        setPageResolution(m_picture);
    }

    void draw()
    {
        m_picture.fill(Qt::white);
        QPainter painter(&m_picture);
        painter.setRenderHint(QPainter::Antialiasing);
        m_pages.drawPage(painter, ElementDrawingCache::Output::Display);
    }

    // A width the grid never had: new cells, new title layouts.
    void widen()
    {
        CellGrid &grid = m_pages.grid();
        grid.setWidth(792 - float(++m_widenings % 512) / 64);
        m_pages.document().calendar()->invalidateEventsForDates();
        EventLoopTurn::finish();
    }

    void change()
    {
        m_pages.grid().needsDisplay();
        EventLoopTurn::finish();
    }

    const QImage &picture() const { return m_picture; }
    GridPages &pages() { return m_pages; }

private:
    GridPages m_pages;
    QImage m_picture;
    int m_widenings = 0;
};

MarchPage &march()
{
    useFactorySettings();
    // Left for the process's end to take: its document must not outlive the
    // application object in a static's destructor.
    static MarchPage &shared = *new MarchPage;
    return shared;
}

void BM_PageCold(benchmark::State &state)
{
    for (auto _ : state) {
        march().widen();
        QElapsedTimer timer;
        timer.start();
        march().draw();
        FastestTimes::shared().record(state, "page cold", timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(march().picture().constBits());
    }
}

void BM_PageRedrawn(benchmark::State &state)
{
    march().draw();
    for (auto _ : state) {
        march().change();
        QElapsedTimer timer;
        timer.start();
        march().draw();
        FastestTimes::shared().record(state, "page redrawn", timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(march().picture().constBits());
    }
}

void BM_PageFromCache(benchmark::State &state)
{
    march().draw();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        march().draw();
        FastestTimes::shared().record(state, "page from cache", timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(march().picture().constBits());
    }
}

int yearEventCount = 0;
qint64 pdfBytes = 0;

void BM_YearToPdf(benchmark::State &state)
{
    useFactorySettings();
    GridPages year({January, 12, QSizeF(792, 612), std::nullopt});
    const QList<CalendarEvent *> made = year.addEvents(mixedEvents(YearEvents, January, 366, RepeatEvery));
    yearEventCount = 0;
    for (const CalendarEvent *event : made)
        yearEventCount += 1 + int(event->ovRecurringEvents().size());
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        year.writePdf(buffer);
        FastestTimes::shared().record(state, "12 pages PDF", timer.nsecsElapsed() / 1e9);
        pdfBytes = pdf.size();
    }
}

BENCHMARK(BM_PageCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_PageRedrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_PageFromCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_YearToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void printAgainstGoal(const char *step, double goalSeconds, const char *what)
{
    if (const double seconds = FastestTimes::shared().seconds(step); seconds > 0)
        std::printf("%s: %.2f ms %s (goal: under %.0f ms)%s\n", step, seconds * 1000, what, goalSeconds * 1000,
                    seconds < goalSeconds ? "" : "  MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QApplication>(argc, argv);
    FastestTimes::shared().print();
    printAgainstGoal("page cold", 0.050, "the March page, 200 events, nothing cached");
    printAgainstGoal("page redrawn", 0.016, "the March page drawn again after a change, layouts kept");
    printAgainstGoal("page from cache", 0.016, "the March page again, nothing changed");
    printAgainstGoal("12 pages PDF", 1.1, "2008 to one PDF");
    if (yearEventCount > 0)
        std::printf("the year's %d events with their occurrences; the PDF %lld kB\n", yearEventCount,
                    pdfBytes / 1024);
    return 0;
}
