// An event text file of 10,000 rows imported into a new two-year document,
// against making the same events through the model (the document's new
// events, set up as the import sets them, in one undo step), and the same
// calendar exported again. A third of the events are all-day and last one
// to four days, a hundredth repeat weekly four times; the rest are timed.
// Goals: the import within 1.5 times the direct making, the export under a
// tenth of the import. The same events as an iCalendar file go through the
// calendar file import, goal again 1.5 times the direct making, its parse
// (libical and the records, off the main thread in the program) printed apart.
//
// Hostile files are imported each in a process of its own, printed as
// "hostile import: name: N ms, N MB" (the MB the import's peak adds).
#include "bench/support/FastestTimes.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/ToolDocuments.h"
#include "tests/tools/ToolExportView.h"
#include "tests/tools/ToolPrompter.h"

#include "document/CalendarDocument.h"
#include "exchange/calendars/ICalendarReader.h"
#include "exchange/calendars/SystemCalendarImportController.h"
#include "exchange/eventfile/EventFileExportController.h"
#include "exchange/eventfile/EventFileHeader.h"
#include "exchange/eventfile/EventFileImportController.h"
#include "exchange/eventfile/EventFileRowParser.h"
#include "exchange/eventfile/EventFileScanner.h"
#include "exchange/eventfile/EventFileText.h"
#include "exchange/export/ExportControllers.h"
#include "exchange/import/EventImportSession.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/legacy/OV4DocumentImport.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/Recurrence.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "platform/values/Clock.h"
#include "tests/support/LegacyFileWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

constexpr int RowCount = 10000;
const CalendarDate FirstDay(2024, 1, 1);
constexpr int Months = 24;

struct Row
{
    bool allDay;
    CalendarDate start;
    CalendarDate end;
    QString title;
    bool repeats;
};

const QList<Row> &rows()
{
    static const QList<Row> made = [] {
        QList<Row> list;
        const int days = FirstDay.dateByAddingMonths(Months).daysSinceDate(FirstDay);
        for (int i = 0; i < RowCount; ++i) {
            const CalendarDate day = FirstDay.dateByAddingDays(i * 7919 % days);
            const bool allDay = i % 3 == 0;
            const CalendarDate start = allDay ? day : CalendarDate::fromDayNumber(day.dayNumber(), (8 + i % 8) * 3600);
            const CalendarDate end = allDay ? day.dateByAddingDays(i % 4).endOfDay() : start.dateByAddingSeconds(3600);
            list.append({allDay, start, end, QStringLiteral("Event number %1").arg(i), i % 100 == 0});
        }
        return list;
    }();
    return made;
}

struct Environment
{
    Environment() { UserSettings::standard().setBool(true, OVImportEventsOutsideOfCalendar); }
    FactorySettings settings;
    ToolPrompter nobody;
    ScopedPrompter noDialogs{nobody};
    ScopedClock today{FirstDay};
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("events.txt"));
    QString calendarFile = folder.filePath(QStringLiteral("events.ics"));
};

Environment &environment()
{
    static Environment shared;
    return shared;
}

std::unique_ptr<CalendarDocument> newDocument()
{
    return std::get<std::unique_ptr<CalendarDocument>>(ToolDocuments::openOrMake({}, FirstDay, Months));
}

// What the import does with each valid row, without reading a file: the
// same kind of session, each event made over its row's dates.
void makeEventsDirectly(CalendarDocument &document)
{
    EventImportSession session(document);
    for (const Row &row : rows()) {
        CalendarEvent *event = session.newEvent({row.start, row.end, row.allDay}, row.title);
        event->setUserVerifyBeforeChanges(false);
        if (row.repeats) {
            RecurrenceRule rule;
            rule.setFrequency(WeeklyFreq);
            rule.setCount(4);
            event->recurrence()->setRule(rule);
            event->generateRecurringEventsAndCatalog();
        }
        event->setUserVerifyBeforeChanges(true);
    }
    session.end();
}

void record(benchmark::State &state, const char *step, const QElapsedTimer &timer)
{
    FastestTimes::shared().record(state, step, double(timer.nsecsElapsed()) / 1e9);
}

void BM_DirectCreation(benchmark::State &state)
{
    environment();
    for (auto _ : state) {
        const std::unique_ptr<CalendarDocument> document = newDocument();
        QElapsedTimer timer;
        timer.start();
        makeEventsDirectly(*document);
        EventLoopTurn::finish();
        record(state, "direct", timer);
    }
}

void BM_Export(benchmark::State &state)
{
    Environment &env = environment();
    const std::unique_ptr<CalendarDocument> document = newDocument();
    makeEventsDirectly(*document);
    EventLoopTurn::finish();
    ToolExportView view(*document);
    ExportControllers hub(&view);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto outcome = hub.eventFileExportController().exportToTextFile(env.file, EventFileFormat::TabSeparated);
        record(state, "export", timer);
        if (outcome != EventFileExportController::Outcome::Written)
            state.SkipWithError("the file was not written");
    }
}

void BM_Import(benchmark::State &state)
{
    Environment &env = environment();
    if (!QFile::exists(env.file)) {
        state.SkipWithError("run the export first");
        return;
    }
    for (auto _ : state) {
        const std::unique_ptr<CalendarDocument> document = newDocument();
        ImportControllers hub(document.get());
        QElapsedTimer timer;
        timer.start();
        const ImportReport report =
            hub.eventFileImportController().importFromTextFile(env.file, EventFileFormat::TabSeparated);
        EventLoopTurn::finish();
        record(state, "import", timer);
        if (report.created != RowCount)
            state.SkipWithError("not every row was imported");
    }
}

// The import's share that is the file: reading, decoding and parsing the
// rows, nothing made.
void BM_ReadRows(benchmark::State &state)
{
    Environment &env = environment();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QFile file(env.file);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("run the export first");
            return;
        }
        const QString text = EventFileText::decode(file.readAll());
        const QLocale locale;
        const EventFileRowParser parser(EventFileHeader::patterns(text, LocaleDatePatterns::forReading(locale)), locale,
                                        Clock::today());
        EventFileScanner scanner(text, fieldDelimiter(EventFileFormat::TabSeparated));
        int valid = 0;
        while (const std::optional<EventFileRecord> record = scanner.next())
            valid += parser.parse(*record).has_value();
        record(state, "read rows", timer);
        if (valid != RowCount)
            state.SkipWithError("not every row was read");
    }
}

QByteArray basicTime(const CalendarDate &date, bool allDay)
{
    const QByteArray day = date.descriptionDateOnly().toLatin1();
    return allDay ? ";VALUE=DATE:" + day
                  : ":" + day + QStringLiteral("T%1%2%3").arg(date.hourOfDay(), 2, 10, QChar(u'0'))
                                    .arg(date.minuteOfHour(), 2, 10, QChar(u'0'))
                                    .arg(date.secondOfMinute(), 2, 10, QChar(u'0'))
                                    .toLatin1();
}

// The rows as one iCalendar file, floating times as the rows have them.
const QByteArray &calendarText()
{
    static const QByteArray text = [] {
        QByteArray made = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\n";
        for (int i = 0; i < rows().size(); ++i) {
            const Row &row = rows().at(i);
            const CalendarDate end = row.allDay ? row.end.beginningOfDay().dateByAddingDays(1) : row.end;
            made += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) + "\r\nSUMMARY:" + row.title.toUtf8() +
                    "\r\nDTSTART" + basicTime(row.start, row.allDay) + "\r\nDTEND" + basicTime(end, row.allDay) +
                    "\r\n" + (row.repeats ? "RRULE:FREQ=WEEKLY;COUNT=4\r\n" : "") + "END:VEVENT\r\n";
        }
        return made + "END:VCALENDAR\r\n";
    }();
    return text;
}

void BM_CalendarFileImport(benchmark::State &state)
{
    Environment &env = environment();
    QFile file(env.calendarFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(calendarText()) != calendarText().size()) {
        state.SkipWithError("the calendar file was not written");
        return;
    }
    file.close();
    for (auto _ : state) {
        const std::unique_ptr<CalendarDocument> document = newDocument();
        ImportControllers hub(document.get());
        QElapsedTimer timer;
        timer.start();
        const ImportReport report = hub.systemCalendarImportController().importFromFiles(
            {env.calendarFile}, ImportedEventWriter::Existing::Copied);
        EventLoopTurn::finish();
        record(state, "ics import", timer);
        if (report.created != RowCount)
            state.SkipWithError("not every event was imported");
    }
}

void BM_CalendarFileParse(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const ImportedCalendar read =
            ICalendarReader::read(calendarText(), FirstDay, FirstDay.dateByAddingMonths(Months));
        record(state, "ics parse", timer);
        if (read.events.size() != RowCount)
            state.SkipWithError("not every event was read");
    }
}

// Hostile inputs -----------------------------------------------------------------

struct HostileImport
{
    const char *name;
    // Writes the file into the folder and imports it; false when it was not taken.
    std::function<bool(const QTemporaryDir &folder)> run;
};

QString written(const QTemporaryDir &folder, const char *name, const QByteArray &contents)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return path;
}

// An old document's event whose two daily generators no rule can hold: a
// copy of it on every day of four years.
bool importOldDocumentCopiedEveryDay(const QTemporaryDir &folder)
{
    const legacy::RawDate first{2004, 1, 1};
    const legacy::RawDate last{2007, 12, 31};
    const legacy::GeneratorRecord daily{.base = first, .interval = {.days = 1}, .start = first, .end = last};
    const legacy::GeneratorRecord everyOtherDay{.base = first, .interval = {.days = 2}, .start = first, .end = last};
    const QByteArray contents = legacy::document({{"Evnt", 1, legacy::eventRecord({.text = "Walk",
                                                                                   .instances = {{first}},
                                                                                   .generators = {daily, everyOtherDay}})}});
    const auto document = std::get<std::unique_ptr<CalendarDocument>>(
        ToolDocuments::openOrMake({}, CalendarDate(2004, 1, 1), 48));
    OV4DocumentImport importer(*document, folder.filePath(QStringLiteral("pictures")));
    const OV4ImportReport report = importer.importOV4FileAtPath(written(folder, "Walk.ov4", contents));
    EventLoopTurn::finish();
    return report.detachedCopies > 1400;
}

// A daily series over four years with one changed occurrence a day.
bool importSeriesChangedEveryDay(const QTemporaryDir &folder)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\n"
                      "BEGIN:VEVENT\r\nUID:walk\r\nSUMMARY:Walk\r\nDTSTART:20080101T070000\r\n"
                      "DTEND:20080101T080000\r\nRRULE:FREQ=DAILY;UNTIL=20111231T070000\r\nEND:VEVENT\r\n";
    for (CalendarDate day(2008, 1, 1); day < CalendarDate(2012, 1, 1); day = day.dateByAddingDays(1)) {
        const QByteArray date = day.descriptionDateOnly().toLatin1();
        text += "BEGIN:VEVENT\r\nUID:walk\r\nRECURRENCE-ID:" + date + "T070000\r\nSUMMARY:Late walk\r\nDTSTART:" + date +
                "T090000\r\nDTEND:" + date + "T100000\r\nEND:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    const auto document = std::get<std::unique_ptr<CalendarDocument>>(
        ToolDocuments::openOrMake({}, CalendarDate(2008, 1, 1), 48));
    ImportControllers hub(document.get());
    const ImportReport report = hub.systemCalendarImportController().importFromFiles(
        {written(folder, "walk.ics", text)}, ImportedEventWriter::Existing::Copied);
    EventLoopTurn::finish();
    return report.created == 1;
}

bool importEmptyLines(const QTemporaryDir &folder)
{
    const auto document = newDocument();
    ImportControllers hub(document.get());
    const ImportReport report = hub.eventFileImportController().importFromTextFile(
        written(folder, "empty.txt", QByteArray(64 << 20, '\n')), EventFileFormat::TabSeparated);
    EventLoopTurn::finish();
    return !report.refusal && report.created == 0;
}

const QList<HostileImport> &hostileImports()
{
    static const QList<HostileImport> imports{
        {"old document, two daily generators over 4 years", importOldDocumentCopiedEveryDay},
        {"iCalendar daily series, a changed occurrence a day for 4 years", importSeriesChangedEveryDay},
        {"event text file of 64 MiB of empty lines", importEmptyLines},
    };
    return imports;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

constexpr char HostileImportOption[] = "--hostile-import=";

// In the process of its own.
int runHostileImport(int index)
{
    environment();
    QTemporaryDir folder;
    const HostileImport &hostile = hostileImports().at(index);
    const long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    const bool taken = hostile.run(folder);
    std::printf("hostile import: %s: %lld ms, %ld MB%s\n", hostile.name, timer.elapsed(),
                (peakKilobytes() - before) / 1024, taken ? "" : " (not imported as expected)");
    return taken ? 0 : 1;
}

void BM_HostileImports(benchmark::State &state)
{
    for (auto _ : state) {
        for (qsizetype index = 0; index < hostileImports().size(); ++index) {
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedChannels);
            process.start(QCoreApplication::applicationFilePath(),
                          {QString::fromLatin1(HostileImportOption) + QString::number(index)});
            if (!process.waitForFinished(-1) || process.exitCode() != 0)
                state.SkipWithError("a hostile import failed");
        }
    }
}

BENCHMARK(BM_DirectCreation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CalendarFileImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalendarFileParse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HostileImports)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && QByteArray(argv[1]).startsWith(HostileImportOption)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return runHostileImport(QByteArray(argv[1]).mid(int(sizeof HostileImportOption) - 1).toInt());
    }
    runBenchmarksWithApplication<QApplication>(argc, argv);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    times.printRatio("import", "direct", 1.5);
    times.printRatio("export", "import", 0.1);
    times.printRatio("read rows", "import");
    times.printRatio("ics import", "direct", 1.5);
    times.printRatio("ics parse", "ics import");
    return 0;
}
