// An event text file of 10,000 rows, the benchmarks' mix of events a user
// types (RealisticEvents) over two years, imported into a new two-year
// document, against making the same events through the model (the
// document's new events, set up as the import sets them, in one undo step),
// and the same calendar exported again.
// Goals: the import within 1.5 times the direct making, the export under a
// tenth of the import. The same events as an iCalendar file go through the
// calendar file import, goal again 1.5 times the direct making, its parse
// (libical and the records, off the main thread in the program) printed apart.
// Then a calendar file of as many events of the exported mix, 58 in 100
// repeating: goal under 1 s and 300 MB held.
// Last, hostile inputs, each imported once into a new document: small files
// that once asked for unbounded work, with the time each takes now and the
// heap the import keeps. Among them a series with an occurrence detached on
// every day, in documents of 1, 2, 4 and 10 years: the time goes with the
// years. Then what an event the user made or imported adds to the saved file,
// with its occurrences, made directly, from the text file, the calendar file
// and a vCard file of birthdays: goal at most 1 KB an event.
//
// The first text and calendar files are also imported as a user imports
// them, through the File menu's commands into an open document window of the
// same two years, its month grid page, event list and an inspector panel
// showing, the status panel a real one; and that import undone and done
// again with Edit > Undo and Redo.
// Goals: each within 1.5 times the same import without a window; undo and
// redo under 1 s each.
//
// Every benchmark runs in a process of its own, and its goals are judged on
// its first round; a ratio goal on the median of five pairs of its two
// benchmarks' first rounds, run back to back (AlternatedRatio).
#include "bench/support/AlternatedRatio.h"
#include "bench/support/FastestTimes.h"
#include "bench/support/HeapInUse.h"
#include "bench/support/RealisticEvents.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/ToolDocuments.h"
#include "tests/tools/ToolExportView.h"
#include "tests/tools/ToolPrompter.h"

#include "app/AppDelegate.h"
#include "app/ApplicationPanels.h"
#include "app/CalendarDocumentController.h"
#include "app/WindowOrder.h"
#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "document/DocumentPackage.h"
#include "document/commands/ElementCreation.h"
#include "editing/window/CalendarWindow.h"
#include "editing/window/EventListSplit.h"
#include "editing/window/EventListWindowPart.h"
#include "panels/PanelRegistry.h"
#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/HolidayCategory.h"
#include "exchange/calendars/HolidayImportController.h"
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
#include "model/ICalendarDateFormatter.h"
#include "model/ModelConstants.h"
#include "model/Recurrence.h"
#include "platform/prompt/QtProgressPanel.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "platform/values/Clock.h"
#include "tests/support/LegacyFileWriter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int RowCount = 10000;
const CalendarDate FirstDay(2024, 1, 1);
constexpr int Months = 24;

// The benchmarks' mix of events a user types (RealisticEvents) over the
// two years.
const QList<RealisticEvent> &rows()
{
    static const QList<RealisticEvent> made =
        RealisticEvents::make(RowCount, FirstDay, FirstDay.dateByAddingMonths(Months).daysSinceDate(FirstDay));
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
    QString calendarFile = folder.filePath(QStringLiteral("events.ics"));
};

Environment &environment()
{
    static Environment shared;
    return shared;
}

std::unique_ptr<CalendarDocument> newDocument(int months = Months)
{
    return std::get<std::unique_ptr<CalendarDocument>>(ToolDocuments::openOrMake({}, FirstDay, months));
}

// What the import does with each valid row, without reading a file: the
// same kind of session, each event made over its row's dates.
void makeEventsDirectly(CalendarDocument &document)
{
    EventImportSession session(document);
    const ICalendarDateFormatter formatter;
    for (const RealisticEvent &row : rows()) {
        const EventSpan span{row.allDay ? row.start.beginningOfDay() : row.start,
                             row.allDay ? row.end.endOfDay() : row.end, row.allDay};
        CalendarEvent *event = session.newEvent(span, RealisticEvents::storedTitle(row));
        event->setUserVerifyBeforeChanges(false);
        if (!row.rule.isEmpty()
            && event->recurrence()->setFromICalRepresentation(QStringLiteral("RRULE:") + row.rule, formatter))
            event->generateRecurringEventsAndCatalog();
        event->setUserVerifyBeforeChanges(true);
    }
    session.end();
}

void record(benchmark::State &state, const char *step, const StepUsage &usage)
{
    FastestTimes::shared().recordUsage(state, step, usage.finish());
}

void BM_DirectCreation(benchmark::State &state)
{
    environment();
    for (auto _ : state) {
        const std::unique_ptr<CalendarDocument> document = newDocument();
        const StepUsage usage;
        makeEventsDirectly(*document);
        EventLoopTurn::finish();
        record(state, "direct", usage);
    }
}

// The rows made through the model and exported to `path`; answers the exit
// status of a process that does it.
int exportRows(const QString &path)
{
    environment();
    const std::unique_ptr<CalendarDocument> document = newDocument();
    makeEventsDirectly(*document);
    EventLoopTurn::finish();
    ToolExportView view(*document);
    ExportControllers hub(&view);
    return hub.eventFileExportController().exportToTextFile(path, EventFileFormat::TabSeparated)
            == EventFileExportController::Outcome::Written
        ? 0
        : 1;
}

// The rows as an event text file, exported by a run of this program of its
// own (`--export-rows PATH`), so that what making them kept and freed does
// not count against an import's first round; empty when it failed.
const QString &eventTextFile()
{
    static const QString path = [] {
        const QString wanted = environment().folder.filePath(QStringLiteral("events.txt"));
        return QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--export-rows"), wanted}) == 0
            ? wanted
            : QString();
    }();
    return path;
}

void BM_Export(benchmark::State &state)
{
    const QString file = environment().folder.filePath(QStringLiteral("exported.txt"));
    const std::unique_ptr<CalendarDocument> document = newDocument();
    makeEventsDirectly(*document);
    EventLoopTurn::finish();
    ToolExportView view(*document);
    ExportControllers hub(&view);
    for (auto _ : state) {
        const StepUsage usage;
        const auto outcome = hub.eventFileExportController().exportToTextFile(file, EventFileFormat::TabSeparated);
        record(state, "export", usage);
        if (outcome != EventFileExportController::Outcome::Written)
            state.SkipWithError("the file was not written");
    }
}

void BM_Import(benchmark::State &state)
{
    environment();
    const QString &file = eventTextFile();
    if (file.isEmpty()) {
        state.SkipWithError("the event text file could not be made");
        return;
    }
    for (auto _ : state) {
        const std::unique_ptr<CalendarDocument> document = newDocument();
        ImportControllers hub(document.get());
        const StepUsage usage;
        const ImportReport report =
            hub.eventFileImportController().importFromTextFile(file, EventFileFormat::TabSeparated);
        EventLoopTurn::finish();
        record(state, "import", usage);
        if (report.created != RowCount)
            state.SkipWithError("not every row was imported");
    }
}

// The import's share that is the file: reading, decoding and parsing the
// rows, nothing made.
void BM_ReadRows(benchmark::State &state)
{
    environment();
    const QString &path = eventTextFile();
    for (auto _ : state) {
        const StepUsage usage;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the event text file could not be made");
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
        record(state, "read rows", usage);
        if (valid != RowCount)
            state.SkipWithError("not every row was read");
    }
}

// Imports `text` through the calendar file import into a new document, each
// iteration timed as `step`; with `held`, the heap the imported document
// holds is kept under that name, in MB.
void importCalendarText(benchmark::State &state, const QByteArray &text, const char *step, const char *held = nullptr)
{
    Environment &env = environment();
    QFile file(env.calendarFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        state.SkipWithError("the calendar file was not written");
        return;
    }
    file.close();
    for (auto _ : state) {
        const std::unique_ptr<CalendarDocument> document = newDocument();
        ImportControllers hub(document.get());
        const size_t heapBefore = heapInUse();
        const StepUsage usage;
        const ImportReport report = hub.systemCalendarImportController().importFromFiles(
            {env.calendarFile}, ImportedEventWriter::Existing::Copied);
        EventLoopTurn::finish();
        record(state, step, usage);
        if (held)
            FastestTimes::shared().keep(held, double(heapInUse() - heapBefore) / (1 << 20));
        if (report.created != RowCount)
            state.SkipWithError("not every event was imported");
    }
}

// The rows as one iCalendar file.
const QByteArray &calendarText()
{
    static const QByteArray text = RealisticEvents::calendarFile(rows());
    return text;
}

void BM_CalendarFileImport(benchmark::State &state)
{
    importCalendarText(state, calendarText(), "ics import");
}


const char *const RepeatingImportHeld = "repeating ics import held";

void BM_RepeatingCalendarFileImport(benchmark::State &state)
{
    const QByteArray text = RealisticEvents::calendarFile(
        RealisticEvents::make(RowCount, FirstDay, FirstDay.dateByAddingMonths(Months).daysSinceDate(FirstDay),
                              RealisticEvents::Repeating::AsExported));
    importCalendarText(state, text, "repeating ics import", RepeatingImportHeld);
}

void BM_CalendarFileParse(benchmark::State &state)
{
    // Made before the first round, which would time the file's making too.
    const QByteArray &text = calendarText();
    for (auto _ : state) {
        const StepUsage usage;
        ExpansionBudget budget;
        const ImportedCalendar read = ICalendarReader::read(text, FirstDay, FirstDay.dateByAddingMonths(Months), budget);
        record(state, "ics parse", usage);
        if (read.events.size() != RowCount)
            state.SkipWithError("not every event was read");
    }
}

// Panels answered from a script, but the status panel shown as the program
// shows it, letting the user interface respond as the import goes.
class WindowPrompter : public ScriptedPrompter
{
public:
    std::unique_ptr<ProgressPanel> beginProgress(const ProgressRequest &request) override
    {
        return std::make_unique<QtProgressPanel>(request);
    }
};

// The application as a user runs it, with one document window open on the
// two years: a month grid on its page, the event list and a panel showing.
class OpenWindow
{
public:
    OpenWindow()
    {
        m_delegate.documentController().setOffersTemplates(false);
        const QString package = environment().folder.filePath(QStringLiteral("Two years.orvane"));
        if (!QFileInfo::exists(package)) {
            const std::unique_ptr<CalendarDocument> document = newDocument();
            document->elementCreation().addDisplayItemOfType(ElementType::MonthGrid);
            EventLoopTurn::finish();
            DocumentPackage::saveAs(*document, package);
        }
        m_delegate.applicationWillFinishLaunching();
        m_delegate.openFiles({package});
        m_delegate.applicationDidFinishLaunching();
        EventLoopTurn::finish();
        m_window = m_delegate.documentController().frontmostWindow();
        if (!m_window)
            return;
        m_window->show();
        if (!m_window->eventList().split().isListShowing())
            m_window->router().perform(QStringLiteral("toggleEventsList:"));
        if (m_panels.registry() && m_panels.registry()->visiblePanelCount() == 0)
            m_window->router().perform(QStringLiteral("toggleInspector:"));
        QApplication::processEvents();
        EventLoopTurn::finish();
    }

    CalendarWindow *window() const { return m_window; }
    WindowPrompter &prompter() { return m_prompter; }
    // Performs a command of the window's menus, then lets the event loop
    // finish its turn as it does after a menu's command.
    bool perform(const QString &command)
    {
        const bool performed = m_window->router().perform(command);
        QApplication::processEvents();
        EventLoopTurn::finish();
        return performed;
    }

private:
    WindowPrompter m_prompter;
    ScopedPrompter m_scripted{m_prompter};
    WindowOrder m_order;
    AppDelegate m_delegate{&m_order};
    ApplicationPanels m_panels{m_delegate};
    CalendarWindow *m_window = nullptr;
};

// Imports through the window, then undoes and redoes the import, each timed;
// undone again before the next round. Each round starts as the import without
// a window does, with nothing to redo: the last round's import, left undone,
// is dropped untimed, or the import would also time freeing its 10,000 events.
void windowImportRounds(benchmark::State &state, const char *importStep, const std::function<void(WindowPrompter &)> &answer,
                        const QString &command)
{
    OpenWindow open;
    if (!open.window()) {
        state.SkipWithError("the document did not open");
        return;
    }
    const qsizetype before = open.window()->document().calendar()->allEvents().size();
    for (auto _ : state) {
        open.window()->document().undoManager()->removeAllActions();
        answer(open.prompter());
        const StepUsage usage;
        open.perform(command);
        record(state, importStep, usage);
        if (open.window()->document().calendar()->allEvents().size() < before + RowCount) {
            state.SkipWithError("not every row was imported");
            return;
        }
        const StepUsage undo;
        open.perform(QStringLiteral("undo:"));
        FastestTimes::shared().record(state, "undo", undo.finish().seconds);
        const StepUsage redo;
        open.perform(QStringLiteral("redo:"));
        FastestTimes::shared().record(state, "redo", redo.finish().seconds);
        open.perform(QStringLiteral("undo:"));
        // The round's figure is its import's.
        state.SetIterationTime(usage.finish().seconds);
    }
}

void BM_WindowImport(benchmark::State &state)
{
    environment();
    const QString file = eventTextFile();
    windowImportRounds(
        state, "window import",
        [&file](WindowPrompter &prompter) { prompter.answerOpenPanel(file, int(EventFileFormat::TabSeparated)); },
        QStringLiteral("importEventsFromFile:"));
}

QString writtenFile(const QString &name, const QByteArray &bytes)
{
    QFile file(environment().folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

void BM_WindowCalendarFileImport(benchmark::State &state)
{
    // A file of its own: the calendar file imports before leave theirs, the
    // repeating one last, in the shared one.
    const QString file = writtenFile(QStringLiteral("window.ics"), calendarText());
    windowImportRounds(
        state, "window ics import",
        [&file](WindowPrompter &prompter) { prompter.answerOpenPanelForFiles(QStringList{file}); },
        QStringLiteral("importFromiCal:"));
}

// `events` components, the n-th with `lines` in which "%n" is n.
QByteArray hostileCalendar(int events, const QByteArray &lines)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\n";
    for (int index = 0; index < events; ++index)
        text += "BEGIN:VEVENT\r\nUID:h" + QByteArray::number(index) + "\r\n" +
                QByteArray(lines).replace("%n", QByteArray::number(index)) + "END:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

// Imports into a new document of `months` and prints the time and the heap kept.
void measureHostile(const QString &name, const std::function<void(ImportControllers &, const Calendar &)> &import,
                    int months = Months)
{
    const std::unique_ptr<CalendarDocument> document = newDocument(months);
    ImportControllers hub(document.get());
    const size_t heapBefore = heapInUse();
    const StepUsage usage;
    import(hub, *document->calendar());
    EventLoopTurn::finish();
    const auto milliseconds = qint64(usage.finish().seconds * 1000);
    const double megabytes = double(heapInUse() - std::min(heapInUse(), heapBefore)) / (1 << 20);
    std::printf("hostile import: %s: %lld ms, %.0f MB (%lld events)\n", qPrintable(name), milliseconds, megabytes,
                qlonglong(document->calendar()->allEvents().size()));
}

void importCalendarFile(const QString &name, const QByteArray &text, int months = Months)
{
    const QString file = writtenFile(name + QStringLiteral(".ics"), text);
    measureHostile(
        name,
        [&file](ImportControllers &hub, const Calendar &) {
            hub.systemCalendarImportController().importFromFiles({file}, ImportedEventWriter::Existing::Copied);
        },
        months);
}

// Series detached a day at a time, in documents of as many years: the time
// grows with the years, not with their square.
void importDetachedEveryDay(int years)
{
    const int months = 12 * years;
    const QString span = years == 1 ? QStringLiteral("one year") : QStringLiteral("%1 years").arg(years);

    // One copy a day: two daily generators no rule holds.
    const legacy::RawDate first{FirstDay.yearOfCommonEra(), 1, 1};
    const legacy::RawDate last{FirstDay.yearOfCommonEra() + years - 1, 12, 31};
    const legacy::GeneratorRecord daily{.base = first, .interval = {.days = 1}, .start = first, .end = last};
    const legacy::GeneratorRecord everyOther{.base = first, .interval = {.days = 2}, .start = first, .end = last};
    const QString old = writtenFile(
        QStringLiteral("Walk.ov4"),
        legacy::document({{"Evnt", 1, legacy::eventRecord({.text = "Walk", .instances = {{first}},
                                                           .generators = {daily, everyOther}})}}));
    measureHostile(
        QStringLiteral("old document, two daily generators over %1").arg(span),
        [&old](ImportControllers &hub, const Calendar &) {
            OV4DocumentImport(*hub.importTargetDocument(), environment().folder.filePath(QStringLiteral("pictures")))
                .importOV4FileAtPath(old);
        },
        months);

    const CalendarDate end = FirstDay.dateByAddingMonths(months);
    // The changed occurrences carry the series' UID, "h0" (hostileCalendar()).
    QByteArray changedEveryDay = "SUMMARY:Walk\r\nDTSTART:20240101T070000\r\n"
                                 "RRULE:FREQ=DAILY;UNTIL=" +
                                 end.dateByAddingDays(-1).descriptionDateOnly().toLatin1() + "T070000\r\n";
    for (CalendarDate day = FirstDay; day < end; day = day.dateByAddingDays(1)) {
        const QByteArray date = day.descriptionDateOnly().toLatin1();
        changedEveryDay += "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:h0\r\nRECURRENCE-ID:" + date +
                           "T070000\r\nSUMMARY:Late walk\r\nDTSTART:" + date + "T090000\r\n";
    }
    importCalendarFile(QStringLiteral("a daily series with a changed occurrence a day for %1").arg(span),
                       hostileCalendar(1, changedEveryDay), months);
}

void BM_HostileImports(benchmark::State &state)
{
    environment();
    const QByteArray hourly = "SUMMARY:H\r\nDTSTART:20080101T000000\r\nRRULE:FREQ=HOURLY\r\n";
    const QByteArray neverMinutely = "SUMMARY:H\r\nDTSTART:20080101T000000\r\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\n";
    for (auto _ : state) {
        importCalendarFile(QStringLiteral("100 hourly series from 2008 (10 KB)"), hostileCalendar(100, hourly));
        importCalendarFile(QStringLiteral("1,000 hourly series from 2008 (106 KB)"), hostileCalendar(1000, hourly));
        importCalendarFile(QStringLiteral("every minute of 30 February"), hostileCalendar(1, neverMinutely));
        importCalendarFile(QStringLiteral("every second of the 366th day of January"),
                           hostileCalendar(1, "SUMMARY:H\r\nDTSTART:20080101T000000\r\nRRULE:FREQ=SECONDLY;BYYEARDAY=366;BYMONTH=1\r\n"));
        importCalendarFile(QStringLiteral("every hour of 30 February"),
                           hostileCalendar(1, "SUMMARY:H\r\nDTSTART:20080101T000000\r\nRRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30\r\n"));
        importCalendarFile(QStringLiteral("100 series every minute of 30 February"), hostileCalendar(100, neverMinutely));

        const QString neverList = writtenFile(QStringLiteral("Never.ics"), hostileCalendar(100, neverMinutely));
        measureHostile(QStringLiteral("the same as a holiday list, read for the sheet"),
                       [&neverList](ImportControllers &, const Calendar &calendar) {
                           ExpansionBudget budget;
                           benchmark::DoNotOptimize(HolidayCategory::readHolidays(neverList, calendar.startDate(),
                                                                                  calendar.endDate(), budget));
                       });

        for (const int count : {20000, 60000}) {
            const QString list = writtenFile(
                QStringLiteral("Day.ics"),
                hostileCalendar(count, "SUMMARY:Holiday %n\r\nDTSTART;VALUE=DATE:20240501\r\n"));
            measureHostile(QStringLiteral("%1 holidays on one day").arg(count),
                           [&list](ImportControllers &hub, const Calendar &) {
                               HolidayCategory category(list);
                               hub.holidayImportController().importHolidays(category);
                           });
        }
        QByteArray lines;
        for (int index = 0; index < 80000; ++index)
            lines += "5/1/24\tHoliday " + QByteArray::number(index) + "\n";
        const QString text = writtenFile(QStringLiteral("old.txt"), lines);
        measureHostile(QStringLiteral("80,000 lines of old event text on one day"),
                       [&text](ImportControllers &hub, const Calendar &) {
                           hub.holidayImportController().importOV4EventText(text);
                       });

        const QString empty = writtenFile(QStringLiteral("empty.txt"), QByteArray(64 << 20, '\n'));
        measureHostile(QStringLiteral("event text file of 64 MiB of empty lines"),
                       [&empty](ImportControllers &hub, const Calendar &) {
                           hub.eventFileImportController().importFromTextFile(empty, EventFileFormat::TabSeparated);
                       });
    }
}

const std::string WithOccurrences = ", with its occurrences";

qint64 savedStoreBytes(CalendarDocument &document)
{
    const QString package = environment().folder.filePath(QStringLiteral("Sized.orvane"));
    QDir(package).removeRecursively();
    if (DocumentPackage::saveAs(document, package))
        return -1;
    return QFileInfo(QDir(package).filePath(DocumentStoreFileName)).size();
}

QByteArray birthdayCards(int people)
{
    QByteArray cards;
    for (int i = 0; i < people; ++i) {
        const QByteArray number = QByteArray::number(i);
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:person-" + number + "\r\nFN:Person " + number + "\r\nN:" +
                 number + ";Person;;;\r\nBDAY:" + QDate(1950, 1, 1).addDays(i * 37).toString(Qt::ISODate).toLatin1() +
                 "\r\nEND:VCARD\r\n";
    }
    return cards;
}

// The files the sources below import.
struct ImportedFiles
{
    QString calendar;
    QString cards;
};

struct StoredEventSource
{
    const char *label;
    ImportReport (*import)(CalendarDocument &, ImportControllers &, const ImportedFiles &);
};

const StoredEventSource StoredEventSources[] = {
    {"made directly",
     [](CalendarDocument &document, ImportControllers &, const ImportedFiles &) {
         makeEventsDirectly(document);
         return ImportReport{.created = RowCount};
     }},
    {"from an event text file",
     [](CalendarDocument &, ImportControllers &hub, const ImportedFiles &) {
         return hub.eventFileImportController().importFromTextFile(eventTextFile(), EventFileFormat::TabSeparated);
     }},
    {"from a calendar file",
     [](CalendarDocument &, ImportControllers &hub, const ImportedFiles &files) {
         return hub.systemCalendarImportController().importFromFiles({files.calendar},
                                                                     ImportedEventWriter::Existing::Copied);
     }},
    {"from vCard birthdays",
     [](CalendarDocument &, ImportControllers &hub, const ImportedFiles &files) {
         return hub.birthdayImportController().importFromFiles({files.cards});
     }},
};

// What an event adds to the saved calendar file, by where it came from: the
// file of a new document with the events less that of one without, shared
// among the events the user made or imported, each with its occurrences (a
// birthday with its every year is one); and, beside, shared among the events
// it holds, each occurrence of a repeating one being an event of its own.
void BM_StoredSize(benchmark::State &state)
{
    const ImportedFiles files{writtenFile(QStringLiteral("events.ics"), calendarText()),
                              writtenFile(QStringLiteral("people.vcf"), birthdayCards(1000))};
    if (files.calendar.isEmpty() || files.cards.isEmpty() || eventTextFile().isEmpty()) {
        state.SkipWithError("the files to import were not written");
        return;
    }
    for (auto _ : state) {
        const qint64 empty = savedStoreBytes(*newDocument());
        for (const StoredEventSource &source : StoredEventSources) {
            const std::unique_ptr<CalendarDocument> document = newDocument();
            ImportControllers hub(document.get());
            const ImportReport report = source.import(*document, hub, files);
            EventLoopTurn::finish();
            const qint64 bytes = savedStoreBytes(*document);
            if (empty < 0 || bytes < 0 || report.created <= 0) {
                state.SkipWithError("a document was not imported into or saved");
                return;
            }
            const std::string name = source.label;
            FastestTimes::shared().keep(name, double(bytes - empty) / double(document->calendar()->allEvents().size()));
            FastestTimes::shared().keep(name + WithOccurrences, double(bytes - empty) / report.created);
        }
    }
}

void BM_HostileDetachedSeries(benchmark::State &state)
{
    environment();
    for (auto _ : state) {
        for (const int years : {1, 2, 4, 10})
            importDetachedEveryDay(years);
    }
}

BENCHMARK(BM_DirectCreation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CalendarFileImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalendarFileParse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RepeatingCalendarFileImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HostileImports)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StoredSize)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileDetachedSeries)->Unit(benchmark::kMillisecond)->Iterations(1);
// As many rounds as the imports without a window they are set against: the
// first round grows the heap in both, and each keeps its fastest round.
BENCHMARK(BM_WindowImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowCalendarFileImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--export-rows") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return exportRows(QString::fromLocal8Bit(argv[2]));
    }
    // Each ratio goal is judged on pairs of the two benchmarks run in turn.
    std::vector<AlternatedRatio> goals{
        {{"BM_Import", "import"}, {"BM_DirectCreation", "direct"}, 1.5},
        {{"BM_CalendarFileImport", "ics import"}, {"BM_DirectCreation", "direct"}, 1.5},
        {{"BM_Export", "export"}, {"BM_Import", "import"}, 0.1},
        {{"BM_WindowImport", "window import"}, {"BM_Import", "import"}, 1.5},
        {{"BM_WindowCalendarFileImport", "window ics import"}, {"BM_CalendarFileImport", "ics import"}, 1.5},
    };
    runBenchmarksWithRatioGoals<QApplication>(argc, argv, goals);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    times.printRatio("import", "direct");
    times.printRatio("export", "import");
    times.printRatio("read rows", "import");
    times.printRatio("ics import", "direct");
    times.printRatio("ics parse", "ics import");
    times.printAgainstGoal("repeating ics import", 1.0, "for 10,000 events, 58 % repeating");
    if (const FastestTimes::Rounds held = times.figure(RepeatingImportHeld); held.first > 0)
        std::printf("%s: first %.0f MB, least %.0f MB (goal: under 300 MB)%s\n", RepeatingImportHeld, held.first,
                    held.best, held.first < 300 ? "" : "  MISSED");
    if (const double window = times.seconds("window import"); window > 0)
        std::printf("window import of 10,000 rows: %.0f ms\n", window * 1000);
    if (const double window = times.seconds("window ics import"); window > 0)
        std::printf("window import of 10,000 calendar events: %.0f ms\n", window * 1000);
    times.printRatio("window import", "import");
    times.printRatio("window ics import", "ics import");
    for (const StoredEventSource &source : StoredEventSources)
        if (const double bytes = times.figure(source.label + WithOccurrences).first; bytes > 0)
            std::printf("an event %s, with its occurrences, in the saved file: %.0f bytes (goal: at most 1024)%s; "
                        "%.0f bytes an event or occurrence stored\n",
                        source.label, bytes, bytes <= 1024 ? "" : "  MISSED", times.figure(source.label).first);
    times.printAgainstGoal("undo", 1.0, "of the window's import");
    times.printAgainstGoal("redo", 1.0, "of the window's import");
    for (const AlternatedRatio &goal : goals)
        goal.print();
    return 0;
}
