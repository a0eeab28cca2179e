// The program as a user starts it, each run a whole process timed from its
// start to its end, side by side with a reference run in the same minutes
// (the two in turn, the order swapped each round):
// - a calendar file of 10,000 events, 58 in 100 repeating (every frequency,
//   counted and bounded rules, BYSETPOS, exception dates; some 270,000
//   occurrences over two years) imported into a new 24-month calendar by
//   import_events, against libical parsing the same file and expanding every
//   rule of it, keeping each occurrence's start and end;
// - a saved year of 100,000 events, and of 10,000, opened with its first page
//   shown (`orvane --screenshot` on a virtual display of its own), against a
//   bare pass of Qt's XML reader over its calendar.xml.
// - a saved year of 5,000 events as a user makes it (a month grid a page on
//   A4 upright, every 100th event repeating weekly ten times) printed to a
//   PDF file (`orvane --print-pdf`), against a command-line month calendar
//   generator (pcal) writing the same events over the same twelve months on
//   A4 upright as PostScript and its conversion to PDF (ps2pdf); not
//   measured where those are missing.
// Each run's time, peak resident memory and page faults: the first round and
// the best. Every run is a fresh process, as a user starts the program; the
// time goals are judged on each side's fastest run, the two sides then timed
// at the machine's full speed (this machine kind runs whole processes at two
// speeds some 1.5x apart, in stretches of seconds, so that a side's first run
// alone tells the machine's state more than the program's). The first runs'
// ratio is printed beside.
// Goals: the import within half of libical's time and 300 MB; the year of
// 100,000 events within the XML pass's time and 600 MB; the year of 10,000
// in a tenth of the 100,000-event year's XML pass (the program's start to the
// first page of a ten-event year, measured beside, takes more than that
// tenth alone, and a plain Qt window shown and saved as a picture, measured
// beside that start with `--bare-window PNG`, about as much); the printed
// year in half the generator's time.
//
// The files are made before anything is timed, the packages by a run of
// this program of their own (`--make-package PATH COUNT`) through the
// program's save path; `--libical-expand FILE` and `--xml-pass FILE` are the
// reference runs.
#include "bench/support/ProgramFolders.h"
#include "bench/support/YearMadeInTheWindow.h"
#include "bench/support/YearPackage.h"
#include "tests/support/VirtualDisplay.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QXmlStreamReader>

#include <libical/ical.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int Rounds = 5;
constexpr int EventCount = 10000;
const CalendarDate FirstDay(2024, 1, 1);
constexpr int Months = 24;
constexpr int PrintedEvents = 5000;
constexpr int PrintedRepeatEvery = 100;
const CalendarDate FirstDayPrinted(2008, 1, 1);

// The repeating events' rules in turn; "+N" ends a rule N days after its
// event's start.
const char *const RepeatingRules[] = {"FREQ=DAILY;COUNT=120",
                                      "FREQ=WEEKLY;BYDAY=MO,WE,FR;UNTIL=+250",
                                      "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
                                      "FREQ=WEEKLY",
                                      "FREQ=DAILY;INTERVAL=2;UNTIL=+120",
                                      "FREQ=MONTHLY;BYMONTHDAY=1,15",
                                      "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;COUNT=40",
                                      "FREQ=MONTHLY;BYDAY=2TU,-1FR",
                                      "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=160",
                                      "FREQ=YEARLY;BYMONTH=1,4,7,10;BYMONTHDAY=1",
                                      "FREQ=MONTHLY;BYDAY=SA,SU;BYSETPOS=1,-1",
                                      "FREQ=YEARLY"};

QByteArray basicDate(const CalendarDate &date, bool allDay)
{
    const QByteArray day = date.descriptionDateOnly().toLatin1();
    if (allDay)
        return day;
    return day + QStringLiteral("T%1%2").arg(date.hourOfDay(), 2, 10, QChar(u'0'))
                     .arg(date.minuteOfHour(), 2, 10, QChar(u'0')).toLatin1() + "00";
}

// 10,000 events over the two years, a third of them all-day: 58 in 100
// repeat, every third of those with two exception dates.
QByteArray repeatingCalendar()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\n";
    const int days = FirstDay.dateByAddingMonths(Months).daysSinceDate(FirstDay);
    int repeating = 0;
    for (int i = 0; i < EventCount; ++i) {
        const CalendarDate day = FirstDay.dateByAddingDays(i * 7919 % days);
        const bool allDay = i % 3 == 0;
        const CalendarDate start = allDay ? day : CalendarDate::fromDayNumber(day.dayNumber(), (8 + i % 8) * 3600);
        const CalendarDate end = allDay ? day.dateByAddingDays(1 + i % 4) : start.dateByAddingSeconds(3600);
        const QByteArray kind = allDay ? ";VALUE=DATE:" : ":";
        text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) + "\r\nSUMMARY:Event number " +
                QByteArray::number(i) + "\r\nDTSTART" + kind + basicDate(start, allDay) + "\r\nDTEND" + kind +
                basicDate(end, allDay) + "\r\n";
        if (i % 100 < 58) {
            QByteArray rule = RepeatingRules[repeating % std::size(RepeatingRules)];
            if (const qsizetype until = rule.indexOf("UNTIL=+"); until >= 0) {
                const CalendarDate last = day.dateByAddingDays(rule.mid(until + 7).toInt());
                rule = rule.left(until + 6) + last.descriptionDateOnly().toLatin1() + (allDay ? "" : "T235959");
            }
            text += "RRULE:" + rule + "\r\n";
            if (repeating % 3 == 0)
                text += "EXDATE" + kind + basicDate(start.dateByAddingDays(7), allDay) + "," +
                        basicDate(start.dateByAddingDays(14), allDay) + "\r\n";
            ++repeating;
        }
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// The year's events as the month calendar generator reads them: a line for
// each day an event is on, a timed one led by its start time. The mix's only
// rule repeats an event weekly ten times.
QByteArray generatorEvents(const QList<EventLine> &events)
{
    QByteArray text;
    for (const EventLine &event : events) {
        const QString title = event.allDay ? event.title
                                           : QStringLiteral("%1:%2 %3")
                                                 .arg(event.start.hourOfDay())
                                                 .arg(event.start.minuteOfHour(), 2, 10, QChar(u'0'))
                                                 .arg(event.title);
        const int weeks = event.rule.isEmpty() ? 1 : 10;
        for (int week = 0; week < weeks; ++week) {
            for (int day = event.start.dayNumber(); day <= event.end.dayNumber(); ++day) {
                const CalendarDate date = CalendarDate::fromDayNumber(day + 7 * week, 0);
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
    return YearMadeInTheWindow(FirstDayPrinted, PrintedEvents, PrintedRepeatEvery)
                   .saveAs(QString::fromLocal8Bit(argv[2]))
               ? 0
               : 1;
}

// The reference of the import: libical reads the file and expands every
// rule up to the calendar's end, keeping each occurrence's start and end.
int libicalExpand(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = file.readAll();
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> calendar(
        icalparser_parse_string(text.constData()), &icalcomponent_free);
    if (!calendar)
        return 1;
    const icaltimetype end = icaltime_from_string(
        qPrintable(FirstDay.dateByAddingMonths(Months).descriptionDateOnly() + QStringLiteral("T000000")));
    struct Occurrence
    {
        icaltimetype start;
        icaltimetype end;
    };
    std::vector<Occurrence> occurrences;
    for (icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const icaldurationtype length = icaltime_subtract(icalcomponent_get_dtend(event), start);
        icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        if (!rule) {
            occurrences.push_back({start, icaltime_add(start, length)});
            continue;
        }
        icalrecur_iterator *days = icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
        for (icaltimetype day = icalrecur_iterator_next(days);
             !icaltime_is_null_time(day) && icaltime_compare(day, end) < 0; day = icalrecur_iterator_next(days))
            occurrences.push_back({day, icaltime_add(day, length)});
        icalrecur_iterator_free(days);
    }
    std::printf("%zu occurrences\n", occurrences.size());
    return 0;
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

// The floor under any start of the program: Qt's own plain window shown on
// the display and written out as a picture once it is painted, as
// `orvane --screenshot` writes its window, in a process of its own.
class BareWindow : public QWidget
{
public:
    explicit BareWindow(QString picture)
        : m_picture(std::move(picture))
    {
        // The size of the program's first window.
        resize(900, 700);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (m_written)
            return;
        m_written = true;
        QTimer::singleShot(0, this, [this] { QCoreApplication::exit(grab().save(m_picture, "PNG") ? 0 : 1); });
    }

private:
    QString m_picture;
    bool m_written = false;
};

int bareWindow(int argc, char **argv, const QString &picture)
{
    QApplication application(argc, argv);
    BareWindow window(picture);
    window.show();
    return QApplication::exec();
}

// A finished process as measured from here.
struct ProcessRun
{
    double seconds = 0;
    double megabytes = 0;
    long faults = 0;
    bool succeeded = false;
};

// Runs `program` with `arguments` and `environment`, its output dropped.
ProcessRun runProcess(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    std::vector<std::string> strings{program.toStdString()};
    for (const QString &argument : arguments)
        strings.push_back(argument.toStdString());
    std::vector<std::string> variables;
    for (const QString &variable : environment.toStringList())
        variables.push_back(variable.toStdString());
    const auto pointers = [](std::vector<std::string> &from) {
        std::vector<char *> made;
        for (std::string &string : from)
            made.push_back(string.data());
        made.push_back(nullptr);
        return made;
    };
    std::vector<char *> argv = pointers(strings);
    std::vector<char *> envp = pointers(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.megabytes = double(usage.ru_maxrss) / 1024;
    run.faults = usage.ru_minflt + usage.ru_majflt;
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The runs of one side: the first and the best of each figure.
struct Side
{
    ProcessRun first;
    ProcessRun best;
    int failed = 0;

    void add(const ProcessRun &run)
    {
        if (!run.succeeded) {
            ++failed;
            return;
        }
        if (first.seconds == 0)
            first = run;
        if (best.seconds == 0 || run.seconds < best.seconds)
            best.seconds = run.seconds;
        if (best.megabytes == 0 || run.megabytes < best.megabytes)
            best.megabytes = run.megabytes;
        if (best.faults == 0 || run.faults < best.faults)
            best.faults = run.faults;
    }
};

struct Pair
{
    Side measured;
    Side reference;
};

// `Rounds` rounds of the two runs in turn, the order swapped each round.
Pair alternately(const std::function<ProcessRun()> &measured, const std::function<ProcessRun()> &reference)
{
    Pair pair;
    for (int round = 0; round < Rounds; ++round) {
        if (round % 2 == 0) {
            pair.measured.add(measured());
            pair.reference.add(reference());
        } else {
            pair.reference.add(reference());
            pair.measured.add(measured());
        }
    }
    return pair;
}

void printSide(const char *name, const Side &side)
{
    std::printf("  %-34s first %7.0f ms %5.0f MB %7ld faults; best %7.0f ms %5.0f MB %7ld faults%s\n", name,
                side.first.seconds * 1000, side.first.megabytes, side.first.faults, side.best.seconds * 1000,
                side.best.megabytes, side.best.faults,
                side.failed ? qPrintable(QStringLiteral(" (%1 runs FAILED)").arg(side.failed)) : "");
}

// The pair's figures, and the measured side against `timeGoal` times the
// reference's time (of `against`, when given) and `megabytesGoal`.
void printPair(const char *title, const char *measuredName, const char *referenceName, const Pair &pair,
               double timeGoal, double megabytesGoal, const Side *against = nullptr)
{
    const Side &base = against ? *against : pair.reference;
    std::printf("%s\n", title);
    printSide(measuredName, pair.measured);
    printSide(referenceName, pair.reference);
    if (pair.measured.first.seconds == 0 || base.first.seconds == 0)
        return;
    const double first = pair.measured.first.seconds / base.first.seconds;
    const double fastest = pair.measured.best.seconds / base.best.seconds;
    const bool met = fastest <= timeGoal && pair.measured.first.megabytes <= megabytesGoal;
    std::printf("  ratio: fastest runs %.2fx (goal: within %gx%s, %.0f MB), first runs %.2fx%s\n", fastest, timeGoal,
                against ? " of the 100,000-event year's XML pass" : "", megabytesGoal, first, met ? "" : "  MISSED");
}

// What a year's events add to the program's start, fastest run against
// fastest run, beside `budget`.
void printEventsShare(const Pair &start, double budget)
{
    if (start.measured.best.seconds == 0 || start.reference.best.seconds == 0)
        return;
    const double share = start.measured.best.seconds - start.reference.best.seconds;
    std::printf("  the 10,000 events' share: %.0f ms (%.0f ms against %.0f ms for 10 events, fastest runs in turn), "
                "a tenth of the 100,000-event year's XML pass: %.0f ms\n",
                share * 1000, start.measured.best.seconds * 1000, start.reference.best.seconds * 1000, budget * 1000);
}

// What the program's start adds to a plain Qt window's, beside the budget
// of the 10,000-event year.
void printStartFloor(const Pair &floor, double budget)
{
    if (floor.measured.best.seconds == 0 || floor.reference.best.seconds == 0)
        return;
    std::printf("  the program's own start: %.0f ms (%.0f ms for 10 events against %.0f ms for a plain Qt window, "
                "fastest runs in turn); the plain window alone is %.1fx the tenth of the XML pass (%.0f ms)\n",
                (floor.measured.best.seconds - floor.reference.best.seconds) * 1000,
                floor.measured.best.seconds * 1000, floor.reference.best.seconds * 1000,
                floor.reference.best.seconds / budget, budget * 1000);
}

class Bench
{
public:
    int run()
    {
        const QString calendarFile = m_folders.path(QStringLiteral("repeating.ics"));
        QFile calendar(calendarFile);
        const QByteArray text = repeatingCalendar();
        if (!calendar.open(QIODevice::WriteOnly) || calendar.write(text) != text.size()) {
            std::fprintf(stderr, "the calendar file could not be written\n");
            return 1;
        }
        calendar.close();
        const QString big = package(100000);
        const QString small = package(10000);
        const QString tiny = package(10);
        const VirtualDisplay display;
        if (big.isEmpty() || small.isEmpty() || tiny.isEmpty() || !display.isRunning()) {
            std::fprintf(stderr, "the packages or the virtual display could not be made\n");
            return 1;
        }
        // Files a user opens were written long before: the system writing
        // these out while the first round reads them would be timed with it.
        ::sync();

        QProcessEnvironment offscreen = m_folders.environment();
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const Pair import = alternately(
            [&] {
                return runProcess(QStringLiteral(IMPORT_EVENTS_PROGRAM),
                                  {QStringLiteral("--from"), QStringLiteral("2024-01"), QStringLiteral("--months"),
                                   QString::number(Months), QStringLiteral("--ics"), calendarFile},
                                  offscreen);
            },
            [&] { return ownRun({QStringLiteral("--libical-expand"), calendarFile}); });
        printPair("import of 10,000 events, 58 % repeating, into 24 months", "import_events",
                  "libical parse and expansion", import, 0.5, 300);

        QProcessEnvironment onDisplay = m_folders.environment();
        onDisplay.insert(QStringLiteral("DISPLAY"), display.name());
        onDisplay.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const QString picture = m_folders.path(QStringLiteral("page.png"));
        const auto shown = [&](const QString &path) {
            return runProcess(QStringLiteral(ORVANE_PROGRAM), {QStringLiteral("--screenshot"), picture, path},
                              onDisplay);
        };
        const auto opening = [&](const QString &path) {
            return alternately(
                [&] { return shown(path); },
                [&] { return ownRun({QStringLiteral("--xml-pass"), QDir(path).filePath(QStringLiteral("calendar.xml"))}); });
        };
        const Pair bigOpen = opening(big);
        printPair("open of a year of 100,000 events to its first page", "orvane --screenshot",
                  "Qt's XML reader over calendar.xml", bigOpen, 1, 600);
        const Pair smallOpen = opening(small);
        printPair("open of a year of 10,000 events to its first page", "orvane --screenshot",
                  "Qt's XML reader over calendar.xml", smallOpen, 0.1, 600, &bigOpen.reference);
        // The program's start to a first page alone is more than that tenth;
        // what the 10,000 events add to it is shown beside.
        const Pair start = alternately([&] { return shown(small); }, [&] { return shown(tiny); });
        printSide("orvane --screenshot of 10 events", start.reference);
        printEventsShare(start, 0.1 * bigOpen.reference.best.seconds);
        // And under that start, any program of Qt's widgets.
        const Pair floor = alternately(
            [&] { return shown(tiny); },
            [&] {
                return runProcess(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window"), picture},
                                  onDisplay);
            });
        printSide("a plain Qt window, shown and saved", floor.reference);
        printStartFloor(floor, 0.1 * bigOpen.reference.best.seconds);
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
        const bool made = ownRun({QStringLiteral("--make-printed-year"), year}).succeeded;
        const QString events = m_folders.path(QStringLiteral("events.txt"));
        QFile eventFile(events);
        const QByteArray text =
            generatorEvents(mixedEvents(PrintedEvents, FirstDayPrinted, 366, PrintedRepeatEvery));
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
        const Pair print = alternately(
            [&] { return runProcess(QStringLiteral(ORVANE_PROGRAM), {QStringLiteral("--print-pdf"), pdf, year}, noDisplay); },
            [&] {
                return runProcess(QStringLiteral("/bin/sh"),
                                  {QStringLiteral("-c"), generateAndConvert, generator, conversion, events, postScript,
                                   m_folders.path(QStringLiteral("generated.pdf")),
                                   QString::number(FirstDayPrinted.yearOfCommonEra())},
                                  m_folders.environment());
            });
        printPair("print of a year of 5,000 events to a PDF file", "orvane --print-pdf", "pcal and ps2pdf", print, 0.5,
                  600);
    }

    ProcessRun ownRun(const QStringList &arguments) const
    {
        return runProcess(QCoreApplication::applicationFilePath(), arguments, m_folders.environment());
    }

    QString package(int count) const
    {
        const QString path = m_folders.path(QStringLiteral("Year %1.orvane").arg(count));
        return ownRun({QStringLiteral("--make-package"), path, QString::number(count)}).succeeded ? path : QString();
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
    if (argc == 3 && std::strcmp(argv[1], "--libical-expand") == 0)
        return libicalExpand(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--xml-pass") == 0)
        return xmlPass(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication application(argc, argv);
    return Bench().run();
}
