// Imports as a user brings them, each by the program's import tool as a
// whole process, back to back with a reference run (PairedRuns: the median
// of the pairs' ratios, processor time, with their spread):
//
// A calendar file with time zones, against libical reading the same file
// and expanding every rule of it:
// - 10,000 events of the benchmarks' mix (RealisticEvents: mostly distinct
//   titles) over 2027, one in five repeating with the exported rules, their
//   times in Europe/Berlin with the file's own definition of the zone, named
//   so; the same named by Windows ("W. Europe Standard Time", as a mail
//   program writes it); and the same without zones;
// - each imported into a new calendar of 2027 on a computer set to its own
//   zone (as the system has it: the one every conversion to local time has
//   the C library look at again) and set to Europe/Berlin (TZ).
// Goals: each import within half of libical's processor time. Beside, the
// times an import looks at the zone files (the system's zone and the
// database), counted by strace where it is installed: goal a few at most.
//
// Old documents whose events repeat by generators no single rule of theirs
// gives, into a calendar of 2001, against a calendar file of as many
// events repeating daily (an occurrence of a calendar file), goal within
// twice its time:
// - 200 events with two daily generators each (72,800 days besides their
//   own): goal within 3 s of processor time and 300 MB;
// - 1,000 events with one generator from 1904 of every constraint bit: goal
//   within 5 s.
//
// The files are made before anything is timed by runs of this program of
// their own (`--make-calendar-file PATH ZONE`, `--make-old-document PATH
// KIND`); `--libical-expand FILE` is the reference run of the first part.
#include "bench/support/LibicalExpansion.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/ProcessRun.h"
#include "bench/support/ProgramFolders.h"
#include "bench/support/RealisticEvents.h"
#include "tests/support/LegacyFileWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimeZone>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr int Pairs = 5;
constexpr int EventCount = 10000;
const CalendarDate FirstDay(2027, 1, 1);
// Each zone named, the database's list and the system's zone looked at once
// or twice; more is a look an instant.
constexpr int MostZoneFileLooks = 25;

const QByteArray BerlinDefinition = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nX-LIC-LOCATION:Europe/Berlin\r\n"
                                    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
                                    "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                                    "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                                    "TZNAME:CET\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                                    "END:STANDARD\r\nEND:VTIMEZONE\r\n";
// As a mail program writes it: its parts from 1601.
const QByteArray WindowsDefinition = "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\nBEGIN:STANDARD\r\n"
                                     "DTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                                     "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
                                     "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\n"
                                     "TZOFFSETTO:+0200\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\r\n"
                                     "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

struct WrittenFile
{
    const char *argument;
    const char *label;
    std::optional<RealisticEvents::FileZone> zone;
};

const WrittenFile Files[] = {
    {"berlin", "in Europe/Berlin", RealisticEvents::FileZone{"Europe/Berlin", BerlinDefinition}},
    {"windows", "in \"W. Europe Standard Time\"", RealisticEvents::FileZone{"W. Europe Standard Time", WindowsDefinition}},
    {"floating", "without zones", std::nullopt},
};

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

int writeCalendarFile(const QString &path, const char *argument)
{
    for (const WrittenFile &written : Files)
        if (std::strcmp(written.argument, argument) == 0)
            return writeFile(path, RealisticEvents::calendarFile(RealisticEvents::make(EventCount, FirstDay, 365,
                                                                                     RealisticEvents::Repeating::AsExportedByOne),
                                                                 written.zone))
                       ? 0
                       : 1;
    return 1;
}

// The old documents' year.
constexpr int OldYear = 2001;
constexpr int WalkingEvents = 200;
constexpr int ConstrainedEvents = 1000;

// Titles as a user's: the benchmarks' mix, mostly distinct.
QList<QByteArray> oldTitles(int count)
{
    QList<QByteArray> titles;
    for (const RealisticEvent &event : RealisticEvents::make(count, CalendarDate(OldYear, 1, 1), 365))
        titles.append(event.title.toLatin1());
    return titles;
}

// `count` events on 1 January, each repeating by `generators`.
QByteArray oldDocument(int count, const QList<legacy::GeneratorRecord> &generators)
{
    QList<legacy::Hunk> hunks;
    const QList<QByteArray> titles = oldTitles(count);
    for (quint32 number = 1; number <= quint32(count); ++number)
        hunks.append({"Evnt", number,
                      legacy::eventRecord({.id = number, .text = titles.at(number - 1),
                                           .instances = {{legacy::RawDate{OldYear, 1, 1}}}, .generators = generators})});
    return legacy::document(hunks);
}

// `count` events of the old documents' titles on every day of the year, as
// a calendar file.
QByteArray dailyCalendarFile(int count)
{
    QList<RealisticEvent> events;
    for (const QByteArray &title : oldTitles(count)) {
        RealisticEvent event;
        event.title = QString::fromLatin1(title);
        event.allDay = true;
        event.start = event.end = CalendarDate(OldYear, 1, 1);
        event.rule = QStringLiteral("FREQ=DAILY");
        events.append(event);
    }
    return RealisticEvents::calendarFile(events);
}

int writeOldDocument(const QString &path, const char *kind)
{
    const legacy::RawDate first{OldYear, 1, 1};
    const legacy::RawDate last{OldYear, 12, 31};
    if (std::strcmp(kind, "walking") == 0)
        return writeFile(path, oldDocument(WalkingEvents,
                                           {{.base = first, .interval = {.days = 1}, .start = first, .end = last},
                                            {.base = first, .interval = {.days = 2}, .start = first, .end = last}}))
                   ? 0
                   : 1;
    if (std::strcmp(kind, "constrained") == 0) {
        const legacy::RawDate from{1904, 1, 1};
        const legacy::Constraints everyBit{.months = 0xFFFF, .weekDays = 0xFFFF, .dates = 0xFFFFFFFF,
                                           .fromEnd = 0xFFFFFFFF, .weeks = 0xFFFF, .weeksFromEnd = 0xFFFF,
                                           .weekStart = 0xFF};
        return writeFile(path, oldDocument(ConstrainedEvents, {{.base = from, .start = from, .constraints = everyBit}}))
                   ? 0
                   : 1;
    }
    for (const int count : {WalkingEvents, ConstrainedEvents})
        if (QByteArray(kind) == "daily-file-" + QByteArray::number(count))
            return writeFile(path, dailyCalendarFile(count)) ? 0 : 1;
    return 1;
}

// A computer's zone: as the system has it, or set for the program alone.
struct ComputerZone
{
    QString label;
    std::optional<QString> variable;
};

class Bench
{
public:
    int run()
    {
        const QString systemZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        const ComputerZone zones[] = {{QStringLiteral("its own zone, %1").arg(systemZone), std::nullopt},
                                      {QStringLiteral("Europe/Berlin"), QStringLiteral("Europe/Berlin")}};
        for (const WrittenFile &written : Files) {
            const QString file = m_folders.path(QString::fromLatin1(written.argument) + QStringLiteral(".ics"));
            if (!ownRun({QStringLiteral("--make-calendar-file"), file, QString::fromLatin1(written.argument)})) {
                std::fprintf(stderr, "the calendar file could not be written\n");
                return 1;
            }
            ::sync();
            for (const ComputerZone &zone : zones)
                measureZones(written, file, zone);
        }
        return measureOldDocuments();
    }

private:
    void measureZones(const WrittenFile &written, const QString &file, const ComputerZone &zone)
    {
        QProcessEnvironment environment = m_folders.environment();
        environment.remove(QStringLiteral("TZ"));
        if (zone.variable)
            environment.insert(QStringLiteral("TZ"), *zone.variable);
        const QStringList import{QStringLiteral("--from"), QStringLiteral("2027-01"), QStringLiteral("--months"),
                                 QStringLiteral("12"), QStringLiteral("--ics"), file};
        const PairedRuns runs = PairedRuns::alternately(
            Pairs, [&] { return runProcess(QStringLiteral(IMPORT_EVENTS_PROGRAM), import, environment); },
            [&] { return ownRun({QStringLiteral("--libical-expand"), file}); });
        const std::string name = "import_events of 10,000 events " + std::string(written.label) +
                                 ", a fifth repeating, into 2027, the computer in " + zone.label.toStdString();
        runs.print(name, "libical parse and expansion", {0.5, PairedRuns::Judged::OnProcessorTime});
        countZoneFileLooks(import, environment);
    }

    // The looks of one import at the system's zone and the zone database,
    // as strace sees its calls that name them.
    void countZoneFileLooks(const QStringList &import, const QProcessEnvironment &environment) const
    {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty()) {
            std::printf("    zone file looks: not counted, strace is not installed\n");
            return;
        }
        const QString log = m_folders.path(QStringLiteral("calls.txt"));
        QProcess traced;
        traced.setProcessEnvironment(environment);
        traced.setStandardOutputFile(QProcess::nullDevice());
        traced.start(strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                                         QStringLiteral("trace=%file,%desc"), QStringLiteral("-o"), log,
                                         QStringLiteral(IMPORT_EVENTS_PROGRAM)} +
                                 import);
        QFile calls(log);
        if (!traced.waitForFinished(-1) || traced.exitCode() != 0 || !calls.open(QIODevice::ReadOnly)) {
            std::printf("    zone file looks: not counted, strace could not follow the import\n");
            return;
        }
        int looks = 0;
        while (!calls.atEnd()) {
            const QByteArray call = calls.readLine();
            looks += call.contains("/etc/localtime") || call.contains("/zoneinfo");
        }
        std::printf("    zone file looks of one import: %d (goal: at most %d)%s\n", looks, MostZoneFileLooks,
                    looks <= MostZoneFileLooks ? "" : "  MISSED");
    }

    int measureOldDocuments()
    {
        const QString walking = m_folders.path(QStringLiteral("Walking.ov4"));
        const QString constrained = m_folders.path(QStringLiteral("Constrained.ov4"));
        const QString daily = m_folders.path(QStringLiteral("daily.ics"));
        const QString dailyThousand = m_folders.path(QStringLiteral("daily-1000.ics"));
        for (const auto &[path, kind] : {std::pair{walking, "walking"}, std::pair{constrained, "constrained"},
                                         std::pair{daily, "daily-file-200"}, std::pair{dailyThousand, "daily-file-1000"}})
            if (!ownRun({QStringLiteral("--make-old-document"), path, QString::fromLatin1(kind)})) {
                std::fprintf(stderr, "the old documents could not be written\n");
                return 1;
            }
        ::sync();
        const auto importing = [this](const QStringList &source) {
            return [this, source] {
                return runProcess(QStringLiteral(IMPORT_EVENTS_PROGRAM),
                                  QStringList{QStringLiteral("--from"), QStringLiteral("%1-01").arg(OldYear),
                                              QStringLiteral("--months"), QStringLiteral("12")} +
                                      source,
                                  m_folders.environment());
            };
        };
        const auto oldDocument = [&](const QString &path) {
            return importing({QStringLiteral("--ov4"), path, QStringLiteral("--no-library")});
        };
        const PairedRuns walks = PairedRuns::alternately(Pairs, oldDocument(walking),
                                                         importing({QStringLiteral("--ics"), daily}));
        walks.print("import_events of 200 old events with two daily generators each, 72,800 days besides their own",
                    "import_events of 200 daily series of a calendar file, 73,000 days",
                    {2, PairedRuns::Judged::OnProcessorTime, 300});
        printAgainstSeconds(walks, 3);
        const PairedRuns everyBit = PairedRuns::alternately(Pairs, oldDocument(constrained),
                                                            importing({QStringLiteral("--ics"), dailyThousand}));
        everyBit.print("import_events of 1,000 old events with a generator of every constraint bit from 1904",
                       "import_events of 1,000 daily series of a calendar file",
                       {2, PairedRuns::Judged::OnProcessorTime});
        printAgainstSeconds(everyBit, 5);
        return 0;
    }

    static void printAgainstSeconds(const PairedRuns &runs, double goal)
    {
        const double seconds = runs.medianMeasured().processorSeconds;
        std::printf("    median %.2f s of processor time (goal: within %g s)%s\n", seconds, goal,
                    !runs.empty() && seconds <= goal ? "" : "  MISSED");
    }

    std::optional<PairedRuns::Run> ownRun(const QStringList &arguments) const
    {
        return runProcess(QCoreApplication::applicationFilePath(), arguments, m_folders.environment());
    }

    ProgramFolders m_folders;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--make-calendar-file") == 0)
        return writeCalendarFile(QString::fromLocal8Bit(argv[2]), argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--make-old-document") == 0)
        return writeOldDocument(QString::fromLocal8Bit(argv[2]), argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--libical-expand") == 0)
        return libicalExpand(QString::fromLocal8Bit(argv[2]), "20280101T000000");
    QCoreApplication application(argc, argv);
    return Bench().run();
}
