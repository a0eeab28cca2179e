/*
 * Runs the import and export command-line tools as child processes and checks their exit status,
 * output and the files they leave. Arguments go through importEvents or exportEvents into run,
 * which returns a ToolRun; input files are written to a temporary folder made anew in each test.
 * An import's last output line is its count of events, and dumped events and days come before it.
 * The tests tell three statuses apart: 0 for an import that ran, 2 for refused input and 3 for one
 * cut short.
 */
#include "support/QStringPrinting.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Output is split at its last line: for "a", "b" and "created 1" on three lines, lastLine gives
// "created 1" and printed gives the two before it. With a single line printed is empty. Trimming
// first keeps the final line break from counting as an empty last line.
struct ToolRun
{
    int exitCode;
    QString out;
    QString err;

    QString lastLine() const { return out.trimmed().section(u'\n', -1); }
    // What the import printed before its last line.
    QString printed() const { return out.trimmed().section(u'\n', 0, -2); }
};

// Waits up to 60 seconds. QProcess collects both streams while it waits, so they can be read in
// full afterwards. A tool that does not start or finish in time fails the expectation, and
// whatever was gathered is still returned.
ToolRun run(const char *tool, const QStringList &arguments)
{
    QProcess process;
    process.start(QString::fromUtf8(tool), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The tool's path is a macro set by the build, so the test runs the program built along with it.
ToolRun exportEvents(const QStringList &arguments)
{
    return run(EXPORT_EVENTS_PATH, arguments);
}

ToolRun importEvents(const QStringList &arguments)
{
    return run(IMPORT_EVENTS_PATH, arguments);
}

// The file is closed when the function returns, so the tool started next sees all of it.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page renderer's events file: all-day, timed and repeating events.
const QByteArray Events = "20080307\t20080311\tTrip to Lyon, France\n"
                          "200803121400\t200803121500\tBeta \"meeting\"\n"
                          "200803120900\t\tZulu breakfast\n"
                          "20080303\t\tWeekly sync\tRRULE:FREQ=WEEKLY;BYDAY=MO,TH;COUNT=6\n"
                          "20080415\t\t\n";

} // namespace

TEST(ExchangeTools, EventsGoOutAndComeBackThroughBothToolsUnchanged)
{
    QTemporaryDir folder;
    const QString events = writeFile(folder, QStringLiteral("events.tsv"), Events);
    const QString tab = folder.filePath(QStringLiteral("events.txt"));
    // Written under a German locale and read back below under a Japanese one. That works only if
    // the dates are read by the formats the file itself states, not by the reader's locale.
    const ToolRun exported = exportEvents({"--events", events, "--from", "2008-03", "--months", "2", "--out", tab,
                                           "--locale", "de_DE"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.lastLine(), QStringLiteral("exported 5"));

    const QString package = folder.filePath(QStringLiteral("copy.orvane"));
    const ToolRun imported = importEvents({"--from", "2008-03", "--months", "2", "--text", tab, "--locale", "ja_JP",
                                           "--save", package, "--dump", "--days", "20080310", "20080313"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.lastLine(), QStringLiteral("created 5, updated 0, invalid 0, outside 0"));
    const QStringList printed = imported.printed().split(u'\n');
    // Five events from --dump, then one line for each day from 10 to 13 March.
    ASSERT_EQ(printed.size(), 9) << imported.out.toStdString();
    // The first seven columns; the seventh is empty, so the text ends in a tab. The rule comes
    // back in full form, with INTERVAL and WKST added to what the events file had.
    EXPECT_EQ(printed.at(0).section(u'\t', 0, 6), QStringLiteral("series\t1\t20080303\t20080303\tWeekly sync\t"
                                                                  "RRULE:FREQ=WEEKLY;INTERVAL=1;COUNT=6;BYDAY=MO,TH;WKST=SU\t"));
    // The event without a title survives the round trip with an empty title column.
    EXPECT_EQ(printed.at(4).section(u'\t', 0, 4), QStringLiteral("single\t1\t20080415\t20080415\t"));
    // The weekly series falls on 3, 6, 10, 13, 17 and 20 March, so it shows on the 10th and 13th,
    // while the trip lasts through the 11th. On the 12th the 9:00 event comes before the 14:00
    // one, although the input lists them the other way round.
    EXPECT_EQ(printed.mid(5), (QStringList{"20080310\tTrip to Lyon, France\tWeekly sync", "20080311\tTrip to Lyon, France",
                                           "20080312\tZulu breakfast\tBeta \"meeting\"", "20080313\tWeekly sync"}));

    // Again from the saved copy, in the other form: the same events.
    const QString comma = folder.filePath(QStringLiteral("again.csv"));
    // The saved document is the source this time, so no months are given, and a third locale
    // writes the dates.
    ASSERT_EQ(exportEvents({"--document", package, "--out", comma, "--format", "csv", "--locale", "ar_EG"}).exitCode, 0);
    const ToolRun again = importEvents({"--from", "2008-03", "--months", "2", "--text", comma, "--format", "csv", "--dump"});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // No --days here, so only the five event lines and the count are expected, and they must match
    // the first import word for word.
    EXPECT_EQ(again.out, QStringList(printed.mid(0, 5) + QStringList{imported.lastLine()}).join(u'\n') + u'\n');
    EXPECT_TRUE(readFile(comma).contains("\"RRULE:FREQ=WEEKLY;INTERVAL=1;COUNT=6;BYDAY=MO,TH;WKST=SU\""));
}

TEST(ExchangeTools, BadArgumentsAndRefusedFilesExitWithTwoAndChangeNothing)
{
    QTemporaryDir folder;
    const QString text = writeFile(folder, QStringLiteral("events.txt"), "Day\t1\t3/5/08\t3/5/08\n");
    const QString package = folder.filePath(QStringLiteral("saved.orvane"));
    // Each case pairs a tool and its arguments with a piece of text its error output must contain,
    // so a refusal for the wrong reason fails too. They cover unknown options and values, a
    // reversed range of days, options that need or exclude each other, a folder given as a file, a
    // missing document, and an events file whose first line is in the wrong form.
    const struct
    {
        bool import;
        QStringList arguments;
        const char *named;
    } cases[] = {
        {true, {"--text", text, "--colour", "red"}, "\"--colour\""},
        {true, {"--dump"}, "no source"},
        {true, {"--text", text, "--format", "xml"}, "--format \"xml\""},
        {true, {"--text", text, "--locale", "xx_YY"}, "--locale \"xx_YY\""},
        {true, {"--text", text, "--days", "20080310", "20080301"}, "--days"},
        {true, {"--text", text, "--from", "2008-03"}, "--months"},
        {true, {"--text", text, "--document", package, "--from", "2008-03", "--months", "1"}, "exclude"},
        {true, {"--text", text, "--text", text}, "one source"},
        {true, {"--text", folder.path(), "--save", package}, "refused"},
        {true, {"--document", folder.filePath("missing.orvane"), "--text", text}, "cannot be opened"},
        {false, {"--document", package}, "--out"},
        {false, {"--events", text, "--out", folder.filePath("x.txt")}, "--from"},
        {false, {"--events", text, "--from", "2008-03", "--months", "1", "--out", folder.filePath("x.txt")}, "line 1"},
    };
    // Nothing may reach standard output on a refusal, so a caller reading the counts never
    // mistakes one for a result.
    for (const auto &test : cases) {
        SCOPED_TRACE(test.arguments.join(u' ').toStdString());
        const ToolRun result = test.import ? importEvents(test.arguments) : exportEvents(test.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(QLatin1String(test.named))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // Two of the cases name this package and three lead to an output file; checking once after the
    // loop covers them all.
    EXPECT_FALSE(QFile::exists(package));
    EXPECT_FALSE(QFile::exists(folder.filePath("x.txt")));
}

TEST(ExchangeTools, DamagedRowsAreCountedAndTheImportRunsOn)
{
    QTemporaryDir folder;
    // Four rows, one outcome each way: Good is created; Bad has a 30 February and no end date;
    // Early falls the day before the calendar's first month; the last opens a quote that never
    // closes. That gives created 1, invalid 2, outside 1.
    const QString text = writeFile(folder, QStringLiteral("damaged.txt"),
                                   "#ALLDAY_DATEFORMAT=yyyy-MM-dd\nGood\t1\t2008-03-05\t2008-03-05\nBad\t1\t2008-02-30\n"
                                   "Early\t1\t2007-12-31\t2007-12-31\n\"Open\t1\t2008-03-06\t2008-03-06\n");
    const ToolRun result = importEvents({"--from", "2008-01", "--months", "3", "--text", text});
    // Rows left out do not change the status; they show in the counts and in the message on the
    // error stream.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.lastLine(), QStringLiteral("created 1, updated 0, invalid 2, outside 1"));
    EXPECT_TRUE(result.err.contains(QStringLiteral("Some events were not imported"))) << result.err.toStdString();

    const QString empty = writeFile(folder, QStringLiteral("empty.txt"), "");
    const ToolRun nothing = importEvents({"--text", empty});
    EXPECT_EQ(nothing.exitCode, 0) << "a file without events is read, not refused";
    EXPECT_EQ(nothing.lastLine(), QStringLiteral("created 0, updated 0, invalid 0, outside 0"));
    // The export accepts an empty source as well, but creates no output file for it.
    const ToolRun noEvents = exportEvents({"--events", empty, "--from", "2008-01", "--months", "1", "--out",
                                           folder.filePath("none.txt")});
    EXPECT_EQ(noEvents.exitCode, 0);
    EXPECT_EQ(noEvents.lastLine(), QStringLiteral("exported 0"));
    EXPECT_FALSE(QFile::exists(folder.filePath("none.txt")));
}

TEST(ExchangeTools, CalendarSourcesThroughTheImportTool)
{
    QTemporaryDir folder;
    // A one-day event on 1 May, since the end date of an all-day event in a calendar file is the
    // day after its last. Its UID stays the same through the three imports below.
    const QString calendar = writeFile(folder, QStringLiteral("trip.ics"),
                                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:trip\r\n"
                                       "SUMMARY:Trip\r\nDESCRIPTION:Rome\r\nDTSTART;VALUE=DATE:20080501\r\n"
                                       "DTEND;VALUE=DATE:20080502\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QString package = folder.filePath(QStringLiteral("Trips.orvane"));
    EXPECT_EQ(importEvents({"--from", "2008-01", "--months", "12", "--ics", calendar, "--save", package}).lastLine(),
              QStringLiteral("created 1, updated 0, invalid 0, outside 0"));
    const QString updated = folder.filePath(QStringLiteral("Updated.orvane"));
    // With --update the event already in the document is brought up to date, so it counts as
    // updated and none is created.
    EXPECT_EQ(importEvents({"--document", package, "--ics", calendar, "--update", "--save", updated}).lastLine(),
              QStringLiteral("created 0, updated 1, invalid 0, outside 0"));
    // Without --update the same file adds a second copy, so the day lists the title twice. Summary
    // and description are joined into one title.
    const ToolRun copied = importEvents({"--document", updated, "--ics", calendar, "--days", "20080501", "20080501"});
    EXPECT_EQ(copied.out.trimmed(),
              QStringLiteral("20080501\tTrip : Rome\tTrip : Rome\ncreated 1, updated 0, invalid 0, outside 0"));

    // Ten federal holidays fall in 2008.
    EXPECT_EQ(importEvents({"--from", "2008-01", "--months", "12", "--holidays", "US Federal Holidays", "--tick", "1"})
                  .lastLine(),
              QStringLiteral("created 10, updated 0, invalid 0, outside 0"));
    // The middle line has no date and counts as invalid without stopping the rest. The last line
    // has no line break and must still be read, which makes two created.
    const QString oldText = writeFile(folder, QStringLiteral("old.txt"), "3/1/08\tOld\nbroken\n3/2/08\tNewer");
    EXPECT_EQ(importEvents({"--from", "2008-01", "--months", "12", "--ov4-text", oldText}).lastLine(),
              QStringLiteral("created 2, updated 0, invalid 1, outside 0"));
}

// Anything cut short at a limit of the import makes the tool's status 3, as
// its usage says, what came in kept: a series past its steps (every minute
// of a year), dates past what one import lists, whether from a calendar
// file or a holiday list; an import that ran whole is 0.
TEST(ExchangeTools, AnImportCutShortAnywhereExitsThree)
{
    QTemporaryDir folder;
    // Wraps the lines of one event in a complete calendar file, so each case states only what
    // differs.
    const auto calendar = [](const QByteArray &event) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:u\r\nSUMMARY:S\r\n" + event +
               "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    // The loop runs while there are at most 100000 dates, so it ends with 100001, one day after
    // another from 1 January 1900.
    QByteArrayList dates;
    for (QDate day(1900, 1, 1); dates.size() <= 100000; day = day.addDays(1))
        dates.append(day.toString(u"yyyyMMdd").toLatin1());
    // A minute series over 2008 would take 527,040 steps and is cut short. The hourly one takes
    // only 8,784 and keeps one hour a day, so it comes in whole. Its expected message is empty,
    // which any output contains, so that case rests on the status alone.
    const struct
    {
        const char *name;
        QByteArray file;
        int status;
        const char *told;
    } cases[] = {
        {"a series past its steps", calendar("DTSTART:20080101T000000\r\nRRULE:FREQ=MINUTELY\r\n"), 3,
         "1 series cut short"},
        {"dates past what one import lists",
         calendar("DTSTART;VALUE=DATE:20080101\r\nRRULE:FREQ=DAILY\r\nEXDATE;VALUE=DATE:" + dates.join(',') + "\r\n"), 3,
         "dates of 1 lines left out"},
        {"a series that came in whole", calendar("DTSTART:20080101T000000\r\nRRULE:FREQ=HOURLY;BYHOUR=9\r\n"), 0, ""},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        // The same name is used for each case; opening for writing replaces the file before.
        const QString file = writeFile(folder, QStringLiteral("cut.ics"), example.file);
        // Each file goes in both as a calendar and as a holiday list, and the limits must be
        // reported the same way on either route.
        for (const QStringList &source : {QStringList{"--ics", file}, QStringList{"--holidays", file, "--tick", "0"}}) {
            SCOPED_TRACE(source.first().toStdString());
            const ToolRun result = importEvents(QStringList{"--from", "2008-01", "--months", "12"} + source);
            EXPECT_EQ(result.exitCode, example.status) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(QLatin1String(example.told))) << result.err.toStdString();
        }
    }
}
