// Month pages with their events, drawn as the program draws them (the page
// renderer's document: a monthly layout of 792 x 612 points whose page holds
// one month grid in its built-in look filling it).
//
// One page with 200 events in March 2008 of the benchmarks' mix
// (RealisticEvents), drawn into a picture at 100 % as the page view does:
// - cold: nothing kept from before: the grid a hair wider each run, so its
//   cells, every title's layout and its drawing layers are made anew, and
//   the calendar's day lists dropped;
// - redrawn: the grid changed so that it must be drawn again (its cells and
//   layers made anew) while the titles' layouts and the day lists are kept,
//   as after a change of one event or of the selection;
// - from the cache: the page drawn again with nothing changed.
// Then 12 pages of 2008 with 5,000 events of the same mix written to one
// PDF, as printing to a file does.
//
// Last, the whole of printing the year from an events file: the document made,
// its events made and the PDF written; and the year as a user makes it in the
// window (a new calendar whose page holds one month grid made by the Add
// Element command, on A4, with the same 5,000 events, and again with 100,000)
// printed to a PDF file by the print run the Print command takes once its
// panels are answered; and each of the two saved and printed by the program
// in a process of its own, `orvane --print-pdf`, from its start to its end.
//
// Goals: redrawn under 16 ms (a frame), cold under 50 ms, both on the first
// round of a fresh process (the median of several such processes), the whole year
// printed from its events in 0.45 s, the 12-page PDF under 1.1 s (ten times
// faster than a command-line month calendar generator and a PostScript-to-PDF
// conversion of the same months), the year printed by the program under
// 0.36 s (twice as fast as that generator), also as a whole process, and the
// year of 100,000 events under 8 s.
#include "bench/support/FastestTimes.h"
#include "bench/support/AlternatedRatio.h"
#include "bench/support/ProgramFolders.h"
#include "bench/support/RealisticEvents.h"
#include "bench/support/YearMadeInTheWindow.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/GridPages.h"

#include "document/CalendarDocument.h"
#include "grids/CellGrid.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/text/PageResolution.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int PageEvents = 200;
constexpr int YearEvents = 5000;
constexpr int BigYearEvents = 100000;
const CalendarDate March(2008, 3, 1);
const CalendarDate January(2008, 1, 1);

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
        m_pages.addEvents(RealisticEvents::lines(RealisticEvents::make(PageEvents, March, 31)));
        m_pages.showPage(0);
        setPageResolution(m_picture);
        // The page view draws into its window's backing store, which the
        // window system made and painted when the window was shown: its
        // memory is in place before any page is drawn.
        m_picture.fill(Qt::white);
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
        const StepUsage usage;
        march().draw();
        FastestTimes::shared().recordUsage(state, "page cold", usage.finish());
        benchmark::DoNotOptimize(march().picture().constBits());
    }
}

void BM_PageRedrawn(benchmark::State &state)
{
    march().draw();
    for (auto _ : state) {
        march().change();
        const StepUsage usage;
        march().draw();
        FastestTimes::shared().recordUsage(state, "page redrawn", usage.finish());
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

// Figures printed with the times.
const char *const YearEventCount = "the year's events with their occurrences";
const char *const PdfKilobytes = "the year's PDF kB";
const char *const ProgramPdfKilobytes = "the program's PDF of the year kB";

void BM_YearToPdf(benchmark::State &state)
{
    useFactorySettings();
    GridPages year({January, 12, QSizeF(792, 612), std::nullopt});
    const QList<CalendarEvent *> made = year.addEvents(RealisticEvents::lines(RealisticEvents::make(YearEvents, January, 366)));
    int yearEventCount = 0;
    for (const CalendarEvent *event : made)
        yearEventCount += 1 + int(event->ovRecurringEvents().size());
    FastestTimes::shared().keep(YearEventCount, yearEventCount);
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        year.writePdf(buffer);
        FastestTimes::shared().record(state, "12 pages PDF", timer.nsecsElapsed() / 1e9);
        FastestTimes::shared().keep(PdfKilobytes, double(pdf.size()) / 1024);
    }
}

// What printing the year from an events file costs as a whole, as the page
// renderer does it: the document, its 5,000 events made, and the PDF.
void BM_YearMadeAndPrinted(benchmark::State &state)
{
    useFactorySettings();
    const QList<EventLine> lines = RealisticEvents::lines(RealisticEvents::make(YearEvents, January, 366));
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        {
            GridPages year({January, 12, QSizeF(792, 612), std::nullopt});
            year.addEvents(lines);
            year.writePdf(buffer);
        }
        FastestTimes::shared().record(state, "year made and printed", timer.nsecsElapsed() / 1e9);
    }
}

// Answers the size of the PDF printed last.
qint64 printEachIteration(benchmark::State &state, int events, const char *step)
{
    useFactorySettings();
    YearMadeInTheWindow year(January, events);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("year.pdf"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!year.print(path)) {
            state.SkipWithError("the year could not be printed");
            return 0;
        }
        FastestTimes::shared().record(state, step, timer.nsecsElapsed() / 1e9);
    }
    return QFileInfo(path).size();
}

void BM_YearPrintedByTheProgram(benchmark::State &state)
{
    FastestTimes::shared().keep(ProgramPdfKilobytes,
                                double(printEachIteration(state, YearEvents, "year printed by the program")) / 1024);
}

void BM_BigYearPrintedByTheProgram(benchmark::State &state)
{
    printEachIteration(state, BigYearEvents, "year of 100,000 events printed by the program");
}

// The program run as `orvane --print-pdf` is, with settings and data in
// folders of its own: its start, reading the package, printing, writing the
// PDF and its end.
class ProgramRun
{
public:
    QString path(const QString &name) const { return m_folders.path(name); }

    bool printPdf(const QString &package, const QString &pdf)
    {
        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.start(QStringLiteral(ORVANE_PROGRAM), {QStringLiteral("--print-pdf"), pdf, package});
        return program.waitForFinished(600000) && program.exitStatus() == QProcess::NormalExit
               && program.exitCode() == 0;
    }

private:
    ProgramFolders m_folders;
    QProcessEnvironment m_environment = m_folders.headlessEnvironment();
};

void printSavedYearEachIteration(benchmark::State &state, int events, const char *step)
{
    useFactorySettings();
    ProgramRun run;
    const QString package = run.path(QStringLiteral("Year.orvane"));
    if (!YearMadeInTheWindow(January, events).saveAs(package)) {
        state.SkipWithError("the year could not be saved");
        return;
    }
    const QString pdf = run.path(QStringLiteral("Year.pdf"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!run.printPdf(package, pdf)) {
            state.SkipWithError("the program could not print the year");
            return;
        }
        FastestTimes::shared().record(state, step, timer.nsecsElapsed() / 1e9);
    }
}

void BM_SavedYearPrintedByTheProgram(benchmark::State &state)
{
    printSavedYearEachIteration(state, YearEvents, "saved year printed by the program's process");
}

void BM_SavedBigYearPrintedByTheProgram(benchmark::State &state)
{
    printSavedYearEachIteration(state, BigYearEvents, "saved year of 100,000 events printed by the program's process");
}

BENCHMARK(BM_PageCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_PageRedrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_PageFromCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_YearToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YearMadeAndPrinted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_YearPrintedByTheProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SavedYearPrintedByTheProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigYearPrintedByTheProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SavedBigYearPrintedByTheProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    std::vector<FirstRoundGoal> goals{
        {{"BM_PageCold", "page cold"}, 0.050, "the March page, 200 events, nothing cached"},
        {{"BM_PageRedrawn", "page redrawn"}, 0.016, "the March page drawn again after a change, layouts kept"},
    };
    runBenchmarksWithApplication<QApplication>(argc, argv, [&goals](const BenchmarkProcesses &processes) {
        FirstRoundGoal::runAll(goals, processes);
    });
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    for (const FirstRoundGoal &goal : goals)
        goal.print();
    times.printAgainstGoal("page from cache", 0.016, "the March page again, nothing changed");
    times.printAgainstGoal("12 pages PDF", 1.1, "2008 to one PDF");
    times.printAgainstGoal("year made and printed", 0.45, "2008's 5,000 events made and printed to one PDF");
    times.printAgainstGoal("year printed by the program", 0.36, "2008 on A4 through the Print command's run");
    times.printAgainstGoal("saved year printed by the program's process", 0.36,
                           "orvane --print-pdf of the saved year, start to end");
    times.printAgainstGoal("year of 100,000 events printed by the program", 8, "through the Print command's run");
    times.printAgainstGoal("saved year of 100,000 events printed by the program's process", 8,
                           "orvane --print-pdf of it saved, start to end");
    for (const char *figure : {YearEventCount, PdfKilobytes, ProgramPdfKilobytes})
        if (const double value = times.figure(figure).first; value > 0)
            std::printf("%s: %.0f\n", figure, value);
    return 0;
}
