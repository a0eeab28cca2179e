// The program as a user starts it, each run a whole process timed from its
// start to its end, back to back with a reference run (PairedRuns: the
// median of the pairs' ratios, wall and processor time, peak memory):
// - a calendar file of 10,000 events of the benchmarks' exported mix
//   (RealisticEvents: 58 in 100 repeating, every kind of rule, exception
//   dates; some 270,000 occurrences over two years) imported into a new
//   24-month calendar by import_events, against libical parsing the same file
//   and expanding every rule of it, keeping each occurrence's start and end;
// - a saved year of 100,000 events of the typed mix, and of 10,000, opened
//   with its first page shown (`orvane --screenshot` on a virtual display of
//   its own), against a bare pass of Qt's XML reader over its calendar.xml;
// - a saved year of 5,000 events as a user makes it (a month grid a page on
//   A4 upright) printed to a PDF file (`orvane --print-pdf`), against a
//   command-line month calendar generator (pcal) writing the same events
//   over the same twelve months on A4 upright as PostScript and its
//   conversion to PDF (ps2pdf); not measured where those are missing.
// Goals: the import within half of libical's wall and processor time and
// 200 MB; the year of 100,000 events within the XML pass's processor time
// and 300 MB; the printed year in half the generator's time.
// The open of 10,000 events is printed beside, against a tenth of the
// 100,000-event year's XML pass.
//
// The files are made before anything is timed, by runs of this program of
// their own: the calendar file (`--make-calendar-file PATH`), and the
// packages (`--make-package PATH COUNT`) through the program's save path; `--libical-expand FILE` and `--xml-pass FILE` are the
// reference runs.
#include "bench/support/LibicalExpansion.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/ProcessRun.h"
#include "bench/support/ProgramFolders.h"
#include "bench/support/RealisticEvents.h"
#include "bench/support/YearMadeInTheWindow.h"
#include "bench/support/YearPackage.h"
#include "tests/support/VirtualDisplay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int Pairs = 5;
constexpr int EventCount = 10000;
const CalendarDate FirstDay(2024, 1, 1);
constexpr int Months = 24;
constexpr int PrintedEvents = 5000;
const CalendarDate FirstDayPrinted(2008, 1, 1);

// The starts of an event of the typed mix up to `last`: its rules repeat it
// a count of times daily, weekly or monthly, or yearly without end.
QList<CalendarDate> typedOccurrences(const RealisticEvent &event, const CalendarDate &last)
{
    if (event.rule.isEmpty())
        return {event.start};
    QHash<QString, QString> parts;
    for (const QString &part : event.rule.split(u';'))
        parts.insert(part.section(u'=', 0, 0), part.section(u'=', 1));
    const QString frequency = parts.value(QStringLiteral("FREQ"));
    const int interval = parts.value(QStringLiteral("INTERVAL"), QStringLiteral("1")).toInt();
    const int count = parts.contains(QStringLiteral("COUNT")) ? parts.value(QStringLiteral("COUNT")).toInt() : -1;
    QList<CalendarDate> starts;
    for (int n = 0; count < 0 || n < count; ++n) {
        const int step = n * interval;
        const CalendarDate start = frequency == u"DAILY"    ? event.start.dateByAddingDays(step)
                                   : frequency == u"WEEKLY" ? event.start.dateByAddingDays(7 * step)
                                   : frequency == u"MONTHLY" ? event.start.dateByAddingMonths(step)
                                                              : event.start.dateByAddingYears(step);
        if (start.isGreaterThanIgnoringTime(last))
            break;
        starts.append(start);
    }
    return starts;
}

// The year's events as the month calendar generator reads them: a line for
// each day an event is on, a timed one led by its start time, each with its
// title as the program stores it.
QByteArray generatorEvents(const QList<RealisticEvent> &events, const CalendarDate &last)
{
    QByteArray text;
    for (const RealisticEvent &event : events) {
        const QString stored = RealisticEvents::storedTitle(event);
        const QString title = event.allDay ? stored
                                           : QStringLiteral("%1:%2 %3")
                                                 .arg(event.start.hourOfDay())
                                                 .arg(event.start.minuteOfHour(), 2, 10, QChar(u'0'))
                                                 .arg(stored);
        const int days = event.end.dayNumber() - event.start.dayNumber();
        for (const CalendarDate &start : typedOccurrences(event, last)) {
            for (int day = start.dayNumber(); day <= start.dayNumber() + days; ++day) {
                const CalendarDate date = CalendarDate::fromDayNumber(day, 0);
                text += QStringLiteral("%1/%2/%3 %4\n")
                            .arg(date.monthOfYear(), 2, 10, QChar(u'0'))
                            .arg(date.dayOfMonth(), 2, 10, QChar(u'0'))
                            .arg(date.yearOfCommonEra())
                            .arg(title)
                            .toUtf8();
            }
        }
    }
    return text;
}

// For a run of this program asked to (`--make-printed-year PATH`), the year
// printed saved as a package and the run's exit status; nothing for any
// other run.
std::optional<int> printedYearAsked(int argc, char **argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--make-printed-year") != 0)
        return std::nullopt;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const FactorySettings settings;
    return YearMadeInTheWindow(FirstDayPrinted, PrintedEvents).saveAs(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

// The reference of the open: Qt's XML reader over the store file, nothing kept.
int xmlPass(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QXmlStreamReader xml(&file);
    qint64 elements = 0;
    while (!xml.atEnd())
        elements += xml.readNext() == QXmlStreamReader::StartElement;
    std::printf("%lld elements\n", elements);
    return xml.hasError() ? 1 : 0;
}

// The exported mix of events, written as a calendar file to `path`; prints
// how many of them have a title of their own.
int writeCalendarFile(const QString &path)
{
    const QList<RealisticEvent> exported =
        RealisticEvents::make(EventCount, FirstDay, FirstDay.dateByAddingMonths(Months).daysSinceDate(FirstDay),
                              RealisticEvents::Repeating::AsExported);
    const QByteArray text = RealisticEvents::calendarFile(exported);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return 1;
    std::fprintf(stderr, "events with a title no other has: %d %%\n", RealisticEvents::distinctTitlesPercent(exported));
    return 0;
}

class Bench
{
public:
    int run()
    {
        const QString calendarFile = m_folders.path(QStringLiteral("exported.ics"));
        if (!ownRun({QStringLiteral("--make-calendar-file"), calendarFile})) {
            std::fprintf(stderr, "the calendar file could not be written\n");
            return 1;
        }
        const QString big = package(100000);
        const QString small = package(10000);
        const VirtualDisplay display;
        if (big.isEmpty() || small.isEmpty() || !display.isRunning()) {
            std::fprintf(stderr, "the packages or the virtual display could not be made\n");
            return 1;
        }
        // Files a user opens were written long before: the system writing
        // these out while the first run reads them would be timed with it.
        ::sync();

        QProcessEnvironment offscreen = m_folders.environment();
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const PairedRuns import = PairedRuns::alternately(
            Pairs,
            [&] {
                return runProcess(QStringLiteral(IMPORT_EVENTS_PROGRAM),
                                  {QStringLiteral("--from"), QStringLiteral("2024-01"), QStringLiteral("--months"),
                                   QString::number(Months), QStringLiteral("--ics"), calendarFile},
                                  offscreen);
            },
            [&] { return ownRun({QStringLiteral("--libical-expand"), calendarFile}); });
        import.print("import_events of 10,000 events, 58 % repeating, into 24 months", "libical parse and expansion",
                     {0.5, PairedRuns::Judged::OnWallAndProcessorTime, 200});

        QProcessEnvironment onDisplay = m_folders.environment();
        onDisplay.insert(QStringLiteral("DISPLAY"), display.name());
        onDisplay.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const QString picture = m_folders.path(QStringLiteral("page.png"));
        const auto opening = [&](const QString &path) {
            return PairedRuns::alternately(
                Pairs,
                [&] {
                    return runProcess(QStringLiteral(ORVANE_PROGRAM), {QStringLiteral("--screenshot"), picture, path},
                                      onDisplay);
                },
                [&] { return ownRun({QStringLiteral("--xml-pass"), QDir(path).filePath(QStringLiteral("calendar.xml"))}); });
        };
        const PairedRuns bigOpen = opening(big);
        bigOpen.print("orvane --screenshot of a year of 100,000 events", "Qt's XML reader over its calendar.xml",
                      {1, PairedRuns::Judged::OnProcessorTime, 300});
        const PairedRuns smallOpen = opening(small);
        smallOpen.print("orvane --screenshot of a year of 10,000 events", "Qt's XML reader over its calendar.xml", {1});
        if (!smallOpen.empty() && !bigOpen.empty()) {
            const double tenth = bigOpen.medianReference().seconds / 10;
            const double open = smallOpen.medianMeasured().seconds;
            std::printf("  the open of 10,000 events: median %.0f ms against a tenth of the 100,000-event year's XML "
                        "pass, %.0f ms (goal: within it)%s\n",
                        open * 1000, tenth * 1000, open <= tenth ? "" : "  MISSED");
        }
        printing();
        return 0;
    }

private:
    void printing()
    {
        const QString generator = QStandardPaths::findExecutable(QStringLiteral("pcal"));
        const QString conversion = QStandardPaths::findExecutable(QStringLiteral("ps2pdf"));
        if (generator.isEmpty() || conversion.isEmpty()) {
            std::printf("print of a year of 5,000 events: not measured, pcal or ps2pdf is not installed\n");
            return;
        }
        const QString year = m_folders.path(QStringLiteral("Printed year.orvane"));
        const bool made = ownRun({QStringLiteral("--make-printed-year"), year}).has_value();
        const QString events = m_folders.path(QStringLiteral("events.txt"));
        QFile eventFile(events);
        const QByteArray text = generatorEvents(RealisticEvents::make(PrintedEvents, FirstDayPrinted, 366),
                                                FirstDayPrinted.lastDayOfYear());
        if (!made || !eventFile.open(QIODevice::WriteOnly) || eventFile.write(text) != text.size()) {
            std::fprintf(stderr, "the printed year could not be made\n");
            return;
        }
        eventFile.close();
        ::sync();
        const QProcessEnvironment noDisplay = m_folders.headlessEnvironment();
        const QString pdf = m_folders.path(QStringLiteral("year.pdf"));
        const QString postScript = m_folders.path(QStringLiteral("generated.ps"));
        // Arguments, not a command line of the shell's: the paths go in as
        // they are.
        const QString generateAndConvert =
            QStringLiteral("\"$0\" -p -P a4 -f \"$2\" -o \"$3\" 1 \"$5\" 12 && \"$1\" -sPAPERSIZE=a4 \"$3\" \"$4\"");
        const PairedRuns print = PairedRuns::alternately(
            Pairs,
            [&] { return runProcess(QStringLiteral(ORVANE_PROGRAM), {QStringLiteral("--print-pdf"), pdf, year}, noDisplay); },
            [&] {
                return runProcess(QStringLiteral("/bin/sh"),
                                  {QStringLiteral("-c"), generateAndConvert, generator, conversion, events, postScript,
                                   m_folders.path(QStringLiteral("generated.pdf")),
                                   QString::number(FirstDayPrinted.yearOfCommonEra())},
                                  m_folders.environment());
            });
        print.print("orvane --print-pdf of a year of 5,000 events", "pcal and ps2pdf of the same", {0.5});
    }

    std::optional<PairedRuns::Run> ownRun(const QStringList &arguments) const
    {
        return runProcess(QCoreApplication::applicationFilePath(), arguments, m_folders.environment());
    }

    QString package(int count) const
    {
        const QString path = m_folders.path(QStringLiteral("Year %1.orvane").arg(count));
        return ownRun({QStringLiteral("--make-package"), path, QString::number(count)}) ? path : QString();
    }

    ProgramFolders m_folders;
};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> made = yearPackageAsked(argc, argv))
        return *made;
    if (const std::optional<int> made = printedYearAsked(argc, argv))
        return *made;
    if (argc == 3 && std::strcmp(argv[1], "--make-calendar-file") == 0)
        return writeCalendarFile(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--libical-expand") == 0)
        return libicalExpand(QString::fromLocal8Bit(argv[2]),
                             FirstDay.dateByAddingMonths(Months).descriptionDateOnly().toLatin1() + "T000000");
    if (argc == 3 && std::strcmp(argv[1], "--xml-pass") == 0)
        return xmlPass(QString::fromLocal8Bit(argv[2]));
    QCoreApplication application(argc, argv);
    return Bench().run();
}
