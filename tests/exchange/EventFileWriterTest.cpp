/*
 * Exports the events of a small calendar to tab- or comma-separated text and checks the exact
 * lines, the files left in the folder and the panels shown on the way. Events go into the
 * fixture's document with add, then out through exportText, which calls the export controller
 * directly, or through the hub's command, which asks for a file first. Row checks read the file
 * back with writtenLines and start at index 3, because three head lines come before the first
 * event. Expected dates are in the en_US form that the fixture sets for the length of each test.
 */
#include "ExchangeFixture.h"

#include "model/CalendarEvent.h"
#include "model/DetachedEvent.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "support/QStringPrinting.h"
#include "support/ScopedDefaultLocale.h"

#include <QDir>

namespace {

// Without a rule the line stands for a single event; with one it makes a series. The last field is
// 0 for every line built here.
EventLine line(bool allDay, const CalendarDate &start, const CalendarDate &end, const QString &title,
               const QString &rule = {})
{
    return EventLine{allDay, start, end, title, rule, 0};
}

class EventFileWriterTest : public ExchangeFixture
{
protected:
    // Callers pick events out of the result by their place in the lines given, so the two orders
    // must agree: made.at(2) below is the third line.
    QList<CalendarEvent *> add(const QList<EventLine> &lines) { return ToolDocuments::addEventLines(*document, lines); }

    // The file's lines after its byte-order mark, each without its CR LF.
    QStringList writtenLines(const QString &file)
    {
        // The mark is the three bytes EF BB BF, which mid(3) drops before decoding. A missing file
        // reads as no bytes, so both expectations fail, yet the split still yields one empty
        // string and removeLast has something to remove.
        const QByteArray bytes = readFile(path(file));
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // The text ends in CR LF, so splitting leaves an empty string after the last line: "a",
        // "b" and "" for two lines. That last one is not a line of the file.
        lines.removeLast();
        return lines;
    }

    // The base fixture is constructed first, so the document already exists when this locale is
    // set; it then covers the whole test body. The date patterns and the AM/PM times expected
    // below depend on it.
    const ScopedDefaultLocale users{QLocale(QStringLiteral("en_US"))};
};

} // namespace

TEST_F(EventFileWriterTest, OneRowPerStoredEventInStartOrderQuotedAsEachFormNeeds)
{
    // The lines are given out of start order on purpose: 5 March timed, 5 March all day, 3 March,
    // 1 March. The export must come out as 1 March, 3 March, 5 March all day, 5 March timed, and
    // last the detached 12 March.
    const QList<CalendarEvent *> made = add({
        line(false, CalendarDate(2008, 3, 5, 14, 0), CalendarDate(2008, 3, 5, 15, 30), QStringLiteral("Tea, then \"talk\"")),
        line(true, CalendarDate(2008, 3, 5), CalendarDate(2008, 3, 6), QStringLiteral("Say \"hi\" \\ C:\\")),
        line(false, CalendarDate(2008, 3, 3, 9, 0), CalendarDate(2008, 3, 3, 9, 30), QStringLiteral("Standup"),
             QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=4")),
        line(true, CalendarDate(2008, 3, 1), CalendarDate(2008, 3, 1), QStringLiteral("Rent"),
             QStringLiteral("RRULE:FREQ=MONTHLY;INTERVAL=1;COUNT=3")),
    });
    // 3 March 2008 is a Monday, so four occurrences on Mondays and Wednesdays fall on 3, 5, 10 and
    // 12 March. The 10th becomes an exception and the 12th is detached into an event of its own.
    CalendarEvent *standup = made.at(2);
    standup->recurrence()->addExceptionDate(CalendarDate(2008, 3, 10));
    // The occurrences are generated again after the exception is added, so that the loop below
    // searches the series as it now stands.
    standup->generateRecurringEventsAndCatalog();
    for (RecurringEvent *occurrence : standup->ovRecurringEvents())
        if (occurrence->startDate() == CalendarDate(2008, 3, 12))
            standup->makeNewDetachedEventFromEvent(occurrence, {}, {}, DetachedEventSelection::Unchanged);
    EventLoopTurn::finish();

    ASSERT_EQ(exportText(QStringLiteral("tab.txt"), EventFileFormat::TabSeparated),
              EventFileExportController::Outcome::Written);
    // Head first, then one row per stored event. A rule is written out in full, so INTERVAL=1 and
    // WKST=SU appear even where the input had none. Quotes and backslashes get a backslash before
    // them. The title with a comma is enclosed in quotes even here, while the rule and EXDATE
    // fields keep their commas bare. The detached 12 March is both an exception date of the series
    // and a row of its own; without the exception it would come back twice.
    EXPECT_EQ(writtenLines(QStringLiteral("tab.txt")),
              (QStringList{ovString(QStringLiteral("ImportExportTabDelimFormatDesc")).trimmed(),
                           "#ALLDAY_DATEFORMAT=M/d/yyyy", "#TIMED_DATEFORMAT=M/d/yyyy h:mm a",
                           "Rent\t1\t3/1/2008\t3/1/2008\tRRULE:FREQ=MONTHLY;INTERVAL=1;COUNT=3;WKST=SU",
                           "Standup\t0\t3/3/2008 9:00 AM\t3/3/2008 9:30 AM\tRRULE:FREQ=WEEKLY;INTERVAL=1;COUNT=4;BYDAY=MO,WE;"
                           "WKST=SU\tEXDATE:3/10/2008,3/12/2008",
                           "Say \\\"hi\\\" \\\\ C:\\\\\t1\t3/5/2008\t3/6/2008",
                           "\"Tea, then \\\"talk\\\"\"\t0\t3/5/2008 2:00 PM\t3/5/2008 3:30 PM",
                           "Standup\t0\t3/12/2008 9:00 AM\t3/12/2008 9:30 AM"}));

    ASSERT_EQ(exportText(QStringLiteral("comma.txt"), EventFileFormat::CommaSeparated),
              EventFileExportController::Outcome::Written);
    const QStringList comma = writtenLines(QStringLiteral("comma.txt"));
    // Only the mark at the start of the head is checked here; value(0) gives an empty string
    // instead of failing hard if the file has no lines.
    EXPECT_TRUE(comma.value(0).startsWith(u'#'));
    // The same rows in the same order, but now a comma inside a field would split it, so the
    // weekly rule and the list of two exception dates are quoted as well. The monthly rule has no
    // comma and stays bare.
    EXPECT_EQ(comma.mid(3), (QStringList{"Rent,1,3/1/2008,3/1/2008,RRULE:FREQ=MONTHLY;INTERVAL=1;COUNT=3;WKST=SU",
                                         "Standup,0,3/3/2008 9:00 AM,3/3/2008 9:30 AM,\"RRULE:FREQ=WEEKLY;INTERVAL=1;COUNT=4;BYDAY=MO,"
                                         "WE;WKST=SU\",\"EXDATE:3/10/2008,3/12/2008\"",
                                         "Say \\\"hi\\\" \\\\ C:\\\\,1,3/5/2008,3/6/2008",
                                         "\"Tea, then \\\"talk\\\"\",0,3/5/2008 2:00 PM,3/5/2008 3:30 PM",
                                         "Standup,0,3/12/2008 9:00 AM,3/12/2008 9:30 AM"}));
}

// The rows go out in batches; a title beyond ASCII shows a batch cut short
// or sent twice.
TEST_F(EventFileWriterTest, ALongFileHoldsEveryRowOnceInOrder)
{
    // The fixture's document covers the 12 months of 2008, but one event a day for 1001 days runs
    // on to 27 September 2010. Rows 0 to 365 lie in 2008 and the other 635 after it, and all of
    // them are expected: the export goes by stored events, not by the months shown.
    constexpr int Rows = 1001;
    QList<EventLine> lines;
    QStringList expected;
    for (int index = 0; index < Rows; ++index) {
        const CalendarDate day = CalendarDate(2008, 1, 1).dateByAddingDays(index);
        const QString title = QStringLiteral("Straße № %1 ✓").arg(index);
        lines.append(line(true, day, day, title));
        // Built by hand without zero padding to match the M/d/yyyy pattern, so index 0 gives
        // 1/1/2008.
        const QString date =
            QStringLiteral("%1/%2/%3").arg(day.monthOfYear()).arg(day.dayOfMonth()).arg(day.yearOfCommonEra());
        // The two-argument arg fills both places in one pass, so nothing in the title can be taken
        // for a placeholder. The date is used twice because each event starts and ends on the same
        // day.
        expected.append(QStringLiteral("%1\t1\t%2\t%2").arg(title, date));
    }
    add(lines);

    ASSERT_EQ(exportText(QStringLiteral("long.txt"), EventFileFormat::TabSeparated),
              EventFileExportController::Outcome::Written);
    EXPECT_EQ(writtenLines(QStringLiteral("long.txt")).mid(3), expected);
}

TEST_F(EventFileWriterTest, AnEmptyCalendarAsksNothingAndWritesNothing)
{
    // The script holds a single alert answer and no save panel answer, which is all the command
    // may ask for when there is nothing to export.
    ScriptedPrompter prompter;
    prompter.answerAlert(AlertAnswer::First);
    const ScopedPrompter scripted(prompter);
    exportHub->exportEventsToFile();
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().at(0).messageText, ovString(QStringLiteral("ExportFoundNoEventsTitle")));
    EXPECT_TRUE(prompter.savePanels().empty());

    // Called directly, past the hub's check, the controller must find out for itself that there
    // are no events, and do so before it creates a file or opens a progress panel.
    EXPECT_EQ(exportText(QStringLiteral("none.txt"), EventFileFormat::TabSeparated),
              EventFileExportController::Outcome::NothingToWrite);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.txt"))));
    EXPECT_TRUE(prompter.progressPanels().empty());
}

TEST_F(EventFileWriterTest, TheSavePanelOffersTheTwoFormsThatWriteAndKeepsTheNameChosen)
{
    add({line(true, CalendarDate(2008, 3, 5), CalendarDate(2008, 3, 5), QStringLiteral("Day"))});
    ScriptedPrompter prompter;
    // Three answers for three commands: a name with its extension and format 0, a bare name with
    // the format left as the panel has it, and a cancelled panel.
    prompter.answerSavePanel(path(QStringLiteral("list.csv")), 0);
    prompter.answerSavePanel(path(QStringLiteral("events")));
    prompter.answerSavePanel(std::nullopt);
    const ScopedPrompter scripted(prompter);
    for (int command = 0; command < 3; ++command)
        exportHub->exportEventsToFile();

    ASSERT_EQ(prompter.savePanels().size(), 3u);
    const FilePanelRequest &panel = prompter.savePanels().at(0);
    // The order counts, since an answer names its format by index: 0 is the comma form that
    // list.csv is written in.
    EXPECT_EQ(panel.formats, (QStringList{ovString(QStringLiteral("CommaSeparatedTextFormat")),
                                          ovString(QStringLiteral("TabSeparatedTextFormat"))}));
    EXPECT_EQ(panel.fileName, ovString(QStringLiteral("ExportEventsFileName")));
    EXPECT_EQ(panel.allowedFileTypes, QStringList{"txt"});
    EXPECT_TRUE(panel.allowsOtherFileTypes);
    EXPECT_EQ(writtenLines(QStringLiteral("list.csv")).value(3), QStringLiteral("Day,1,3/5/2008,3/5/2008"))
        << "the name as chosen, the comma form";
    EXPECT_EQ(writtenLines(QStringLiteral("events.txt")).value(3), QStringLiteral("Day\t1\t3/5/2008\t3/5/2008"))
        << "\".txt\" only for a name without an extension";
    // Two files for three commands, so the cancelled panel wrote nothing.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(exportHub->eventFileExportController().isInExportingSequence());
}

TEST_F(EventFileWriterTest, ACancelledOrFailedExportLeavesNoHalfFileAndTheOldOneAsItWas)
{
    QList<EventLine> lines;
    for (int day = 1; day <= 100; ++day)
        lines.append(line(true, CalendarDate(2008, 1, 1).dateByAddingDays(day), CalendarDate(2008, 1, 1).dateByAddingDays(day),
                          QStringLiteral("Day %1").arg(day)));
    add(lines);
    // An older file stands under the target name, so the test can tell a replaced or truncated
    // file from one left alone.
    const QString existing = writeFile(QStringLiteral("events.txt"), "what was there\n");
    {
        ScriptedPrompter prompter;
        // With 100 events to write, a cancel after 45 looks at the panel lands in the middle of
        // the work, when some output already exists.
        prompter.cancelNextProgressAfter(45);
        const ScopedPrompter scripted(prompter);
        EXPECT_EQ(exportText(QStringLiteral("events.txt"), EventFileFormat::TabSeparated),
                  EventFileExportController::Outcome::Cancelled);
        ASSERT_EQ(prompter.progressPanels().size(), 1u);
        EXPECT_TRUE(prompter.progressPanels().at(0).closed);
        // The bar's maximum is the number of events, one step for each.
        EXPECT_EQ(prompter.progressPanels().at(0).request.maximum, 100);
    }
    EXPECT_EQ(readFile(existing), "what was there\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"events.txt"}) << "no temporary file left";

    ScriptedPrompter prompter;
    prompter.answerAlert(AlertAnswer::First);
    const ScopedPrompter scripted(prompter);
    // The folder in this path was never created, so the file cannot be written there. The alert
    // names the file alone, without its folder.
    EXPECT_EQ(exportText(QStringLiteral("no folder/events.txt"), EventFileFormat::TabSeparated),
              EventFileExportController::Outcome::Failed);
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().at(0).messageText,
              ovString(QStringLiteral("EventFileWriteErrorDescription")).replace(QStringLiteral("%@"), QStringLiteral("events.txt")));
}
