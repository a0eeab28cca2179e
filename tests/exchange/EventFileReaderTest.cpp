/*
 * Feeds event files to the text import and compares the outcome with lines of the calendar's dump.
 * A typical test passes bytes through importText into the current document, then checks the dump
 * together with the counts and line numbers of the ImportReport, and sometimes the alerts a
 * ScriptedPrompter recorded. The scanning and pattern tests work one level lower: EventFileScanner
 * cuts the text into records, and EventFileRowParser turns a record into a row or into nothing.
 * Events gather in the current document, so where imports must not add up, useDocument puts a new
 * one in place before the next.
 */
#include "ExchangeFixture.h"
#include "exchange/calendars/CalendarImportFixture.h"

#include "exchange/eventfile/EventFileHeader.h"
#include "exchange/eventfile/EventFileReading.h"
#include "exchange/eventfile/EventFileRowParser.h"
#include "exchange/eventfile/EventFileScanner.h"
#include "model/CalendarEvent.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/archive/Archive.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "support/BoundedRun.h"
#include "support/InputMutator.h"
#include "support/QStringPrinting.h"
#include "support/ScopedDefaultLocale.h"
#include "support/ScopedUserSetting.h"

#include <QStringEncoder>

#include <malloc.h>

namespace {

constexpr auto Tab = EventFileFormat::TabSeparated;
constexpr auto Comma = EventFileFormat::CommaSeparated;

// Files without header lines are read with the user's short patterns: the
// calendar is of 2008, the user's locale en_US.
class EventFileReaderTest : public ExchangeFixture
{
protected:
    // The dump without the look and sync columns.
    QStringList events()
    {
        // Skipping empty parts makes an empty dump an empty list, which the cases that import
        // nothing compare with. One event is one line here because a line feed in a title appears
        // in the dump as a backslash and an n.
        QStringList lines = dump().split(u'\n', Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.section(u'\t', 0, 6);
        // Seven columns stay, 0 to 6: kind, all-day flag, start, end, title, rule and exception
        // dates. A single event without a rule therefore ends in two tabs, as the expected strings
        // do.
        return lines;
    }

    // A member rather than a local, so the locale is in force for the whole body of a test. Rows
    // such as 3/5/08 9:30 AM depend on it when the file names no patterns.
    const ScopedDefaultLocale users{QLocale(QStringLiteral("en_US"))};
};

QByteArray repeated(const QByteArray &line, int times)
{
    QByteArray lines;
    for (int i = 0; i < times; ++i)
        lines += line;
    return lines;
}

} // namespace

TEST_F(EventFileReaderTest, ReadsLenientlyRowByRow)
{
    // Each case is one whole file. Events are expected in the order of the dump, and line numbers
    // count the lines of the file from 1, header lines included.
    const struct
    {
        const char *name;
        QByteArray file;
        EventFileFormat format;
        // Its length is also the expected number of created events, so a series counts as one
        // however many occurrences it has.
        QStringList events;
        QList<int> invalidLines;
        QList<int> droppedRules = {};
    } cases[] = {
        {"no header: the user's short patterns", "Dentist\t0\t3/5/08 9:30 AM\t3/5/08 10:30 AM\nTrip\t1\t3/7/08\t3/11/08\n",
         Tab, {"single\t0\t200803050930\t200803051030\tDentist\t\t", "single\t1\t20080307\t20080311\tTrip\t\t"}, {}},
        {"line ends CR only", "Dentist\t0\t3/5/08 9:30 AM\t3/5/08 10:30 AM\rTrip\t1\t3/7/08\t3/11/08\r", Tab,
         {"single\t0\t200803050930\t200803051030\tDentist\t\t", "single\t1\t20080307\t20080311\tTrip\t\t"}, {}},
        {"CR LF: the last field keeps no CR",
         "#ALLDAY_DATEFORMAT=M/d/yy\r\n#TIMED_DATEFORMAT=M/d/yy h:mm a\r\n"
         "Weekly,0,3/3/08 8:00 AM,3/3/08 9:00 AM,RRULE:FREQ=WEEKLY;COUNT=3,\"EXDATE:3/10/08\"\r\n"
         "Dentist,0,3/5/08 9:30 AM,3/5/08 10:30 AM\r\n",
         Comma,
         {"series\t0\t200803030800\t200803030900\tWeekly\tRRULE:FREQ=WEEKLY;COUNT=3;WKST=SU\tEXDATE:20080310",
          "single\t0\t200803050930\t200803051030\tDentist\t\t"},
         {}},
        {"a quoted title over lines keeps its line feed", "\"Two\nlines\"\t1\t3/5/08\t3/5/08\n", Tab,
         {"single\t1\t20080305\t20080305\tTwo\\nlines\t\t"}, {}},
        {"backslash before a quote, delimiter inside quotes", "\"A, \\\"b\\\"\",1,3/5/08,3/5/08\nSay \\\"hi\\\",1,3/6/08,3/6/08\n",
         Comma, {"single\t1\t20080305\t20080305\tA, \"b\"\t\t", "single\t1\t20080306\t20080306\tSay \"hi\"\t\t"}, {}},
        {"yes and no in any case; true refused",
         "Up\tyes\t3/5/08\t3/5/08\nLow\tNo\t3/5/08 1:00 PM\t3/5/08 2:00 PM\nOdd\ttrue\t3/5/08\t3/5/08\n", Tab,
         {"single\t1\t20080305\t20080305\tUp\t\t", "single\t0\t200803051300\t200803051400\tLow\t\t"}, {3}},
        {"two fields behind the title make nothing", "Short\t1\t3/5/08\n", Tab, {}, {1}},
        {"a one-letter fifth field, then the rule",
         "Rule\t1\t3/5/08\t3/5/08\tx\tRRULE:FREQ=DAILY;COUNT=2\n", Tab,
         {"series\t1\t20080305\t20080305\tRule\tRRULE:FREQ=DAILY;COUNT=2;WKST=SU\t"}, {}},
        {"a rule the model refuses is dropped, the event kept",
         "Hourly\t0\t3/5/08 9:00 AM\t3/5/08 9:30 AM\tRRULE:FREQ=HOURLY;COUNT=5\n", Tab,
         {"single\t0\t200803050900\t200803050930\tHourly\t\t"}, {}, {1}},
        {"NUL, impossible dates and years past 9999 make nothing",
         "Nul" + QByteArray(1, '\0') + "l\t1\t3/5/08\t3/5/08\nFeb\t1\t2/30/08\t2/30/08\nFar\t1\t1/1/10000\t1/1/10000\n"
         "Fine\t1\t3/5/08\t3/5/08\n",
         Tab, {"single\t1\t20080305\t20080305\tFine\t\t"}, {1, 2, 3}},
        {"an unclosed quote at the end: the row is invalid, the lines after it rows",
         "\"Never closed\t1\t3/5/08\t3/5/08\nNext\t1\t3/6/08\t3/6/08\n", Tab,
         {"single\t1\t20080306\t20080306\tNext\t\t"}, {1}},
        {"an unclosed quote joins no more than 100 lines",
         "\"Open quote\n" + repeated("Row\t1\t3/5/08\t3/5/08\n", 120) + "closing\"\t1\t3/5/08\t3/5/08\n", Tab,
         QStringList(120, QStringLiteral("single\t1\t20080305\t20080305\tRow\t\t")), {1, 122}},
        {"an unclosed quote joins no more than 64 KiB",
         "\"Big\n" + QByteArray(70000, 'x') + "\nend\"\t1\t3/5/08\t3/5/08\n", Tab, {}, {1, 2, 3}},
        {"a quoted title may begin with # or be empty; unquoted, the one is a comment and the other nothing",
         "\"#1\"\t1\t3/5/08\t3/5/08\n#2\t1\t3/5/08\t3/5/08\n\"\"\t1\t3/6/08\t3/6/08\n\t1\t3/7/08\t3/7/08\n", Tab,
         {"single\t1\t20080305\t20080305\t#1\t\t", "single\t1\t20080306\t20080306\t\t\t"}, {4}},
        {"a header marker inside a title names no pattern",
         "Note #TIMED_DATEFORMAT=yyyy\t0\t3/5/08 9:30 AM\t3/5/08 10:00 AM\n", Tab,
         {"single\t0\t200803050930\t200803051000\tNote #TIMED_DATEFORMAT=yyyy\t\t"}, {}},
        {"two-digit years from 80 years back to 20 ahead of today",
         "#ALLDAY_DATEFORMAT=M/d/yy\nLate\t1\t6/14/44\t6/14/44\n", Tab, {"single\t1\t20440614\t20440614\tLate\t\t"}, {}},
        {"fields past the rule of a tab row are passed over",
         "Week\t1\t3/5/08\t3/5/08\t\tRRULE:FREQ=DAILY;UNTIL=3/7/08\textra\tmore\nNext\t1\t3/6/08\t3/6/08\n", Tab,
         {"series\t1\t20080305\t20080305\tWeek\tRRULE:FREQ=DAILY;UNTIL=20080307;WKST=SU\t",
          "single\t1\t20080306\t20080306\tNext\t\t"},
         {}},
        {"exception dates an old comma file wrote without quotes",
         "Daily,1,3/3/08,3/3/08,,RRULE:FREQ=DAILY;COUNT=5,EXDATE:3/4/08,3/5/08\n", Comma,
         {"series\t1\t20080303\t20080303\tDaily\tRRULE:FREQ=DAILY;COUNT=5;WKST=SU\tEXDATE:20080304,20080305"}, {}},
        {"an end of the repeat in the year 0 drops the repeat",
         "#ALLDAY_DATEFORMAT=yyyyMMdd\nDay\t1\t20080305\t20080305\tRRULE:FREQ=DAILY;UNTIL=00000101\n", Tab,
         {"single\t1\t20080305\t20080305\tDay\t\t"}, {}, {2}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // Without a new document the events of the case before would still be in the dump and the
        // comparison would fail.
        useDocument(newDocument());
        const ImportReport report = importText(test.file, test.format);
        EXPECT_EQ(events(), test.events);
        EXPECT_EQ(report.invalidLines, test.invalidLines);
        EXPECT_EQ(report.droppedRuleLines, test.droppedRules);
        // Checked against the expected list and not against the dump, so a report that miscounts
        // fails even when the right events were made.
        EXPECT_EQ(report.created, test.events.size());
    }
}

namespace {

struct UtcEndCase
{
    const char *zone;
    // Written without a zone, so it is wall-clock time in the zone of the case. The text row uses
    // it for both start and end, giving an event of no length.
    QByteArray start;
    QByteArray lastDay;
};

} // namespace

// An end written in UTC, as the standard writes it, is an instant: the
// series ends on the last day here whose occurrence is not after it, as the
// import of the same rule from a calendar file ends it.
TEST_F(EventFileReaderTest, AnEndWrittenInUtcEndsTheSeriesWhereTheCalendarFileImportDoes)
{
    // The rule's end, 5 April 01:59:59 UTC, is 03:59:59 on 5 April in Berlin (two hours ahead) and
    // 21:59:59 on 4 April in New York (four behind). At 23:00 the last Berlin occurrence is thus
    // on the 4th, while New York's of the 4th comes too late and the 3rd is last. At 01:00 New
    // York's occurrence of the 4th still fits.
    const UtcEndCase cases[] = {
        {"Europe/Berlin", "20080401T230000", "20080404"},
        {"America/New_York", "20080401T230000", "20080403"},
        {"America/New_York", "20080401T010000", "20080404"},
    };
    for (const UtcEndCase &example : cases) {
        SCOPED_TRACE(std::string(example.zone) + " " + example.start.toStdString());
        // Set before either import runs, because turning the UTC end into a local day depends on
        // the zone.
        const ScopedTimeZone zone(example.zone);
        const QByteArray rule = "RRULE:FREQ=DAILY;UNTIL=20080405T015959Z";
        useDocument(newDocument());
        // The header patterns spell dates as a calendar file does, so the same start and rule text
        // can go into both files unchanged. The quotes around T make it a literal in the pattern.
        importText("#ALLDAY_DATEFORMAT=yyyyMMdd\r\n#TIMED_DATEFORMAT=yyyyMMdd'T'HHmmss\r\nNight\t0\t" + example.start +
                   "\t" + example.start + "\t" + rule + "\r\n");
        // Column 5 is the rule. value(0) gives an empty string when nothing was imported, so a
        // failed import shows as a failed comparison instead of an index out of range.
        const QString fromText = events().value(0).section(u'\t', 5, 5);
        EXPECT_EQ(fromText, "RRULE:FREQ=DAILY;UNTIL=" + example.lastDay + ";WKST=SU");

        useDocument(newDocument());
        importHub->systemCalendarImportController().importFromFiles(
            {writeFile(QStringLiteral("night.ics"),
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\nBEGIN:VEVENT\r\nUID:n\r\n"
                       "SUMMARY:Night\r\nDTSTART:" + example.start + "\r\n" + rule + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")},
            ImportedEventWriter::Existing::Copied);
        EventLoopTurn::finish();
        // Compares just the last day and not the whole rule, since the question is where the two
        // imports end the series, not how each writes the remaining parts.
        EXPECT_TRUE(events().value(0).section(u'\t', 5, 5).contains(QStringLiteral("UNTIL=") + example.lastDay))
            << events().value(0).toStdString();
    }
}

// A row of millions of fields keeps the first the format could use and
// passes over the rest in one walk: thirty million tabs took a minute and
// 1.4 GB, a field apiece.
TEST_F(EventFileReaderTest, ARowOfMillionsOfFieldsIsReadInOneWalkAndBoundedMemory)
{
    // The second row shows that the scanner still finds the next line after the long one. The tabs
    // alone take 60 MB as UTF-16.
    const QString text = QStringLiteral("Tabs\t1\t3/5/08\t3/5/08") + QString(30000000, u'\t') +
                         QStringLiteral("\nNext\t1\t3/6/08\t3/6/08\n");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The text and the locale are captured by value, so the body does not depend on the test's
    // local variables. Copying a QString shares its characters, so this adds no second 60 MB.
    const BoundedRun<QStringList> run(std::chrono::seconds(15), [text, english] {
        // Today is given as a fixed date, so how the two-digit years are read does not change with
        // the day the test runs.
        const EventFileRowParser parser(LocaleDatePatterns::forReading(english), english, CalendarDate(2024, 6, 15));
        EventFileScanner scanner(text, u'\t');
        QStringList titles;
        // The outer loop ends when the scanner has no record left; the inner condition drops
        // records the parser refuses. Both titles in the result therefore mean that both rows were
        // valid, the one with the surplus tabs included.
        while (const std::optional<EventFileRecord> record = scanner.next())
            if (const std::optional<EventFileRow> row = parser.parse(*record))
                titles.append(row->title);
        return titles;
    });
    // Must stay an ASSERT: the next line dereferences the result, which is empty when the run did
    // not finish.
    ASSERT_TRUE(run.result()) << "still reading after 15 s of processor time";
    EXPECT_EQ(*run.result(), (QStringList{QStringLiteral("Tabs"), QStringLiteral("Next")}));
    // 64 MiB for thirty million surplus fields leaves about two bytes for each, so keeping even a
    // pointer per field would go over the limit.
    EXPECT_LT(run.peakHeapGrowth(), size_t(64) << 20);
}

TEST_F(EventFileReaderTest, ReadsEachEncodingAFileMayCome)
{
    // Chosen to reach past any eight-bit set: é takes two bytes in UTF-8, the dash and each of the
    // two last characters three. A wrong guess at the encoding thus shows in the title.
    const QString title = QStringLiteral("Café – 会議");
    const QByteArray row = "\t1\t3/5/08\t3/5/08\r\n";
    const QByteArray utf8 = title.toUtf8() + row;
    const QByteArray header = "#Events\r\n#ALLDAY_DATEFORMAT=M/d/yy\r\n#TIMED_DATEFORMAT=M/d/yy h:mm a\r\n";
    // The byte order mark is put in front as raw bytes, as the encoder writes none by default;
    // that lets the same helper make files with and without one. The header and the row are ASCII,
    // so fromLatin1 turns them into text exactly.
    const auto encoded = [&](QStringConverter::Encoding encoding, QByteArray mark, const QByteArray &before = {}) {
        QStringEncoder encoder(encoding);
        return mark + QByteArray(encoder.encode(QString::fromLatin1(before) + title + QString::fromLatin1(row)));
    };
    const struct
    {
        const char *name;
        // The UTF-32 marks are built with an explicit length because they contain NULs, at which a
        // plain string literal would end. The little-endian one, FF FE 00 00, begins with the
        // whole UTF-16 little-endian mark, so the longer mark has to be recognised before the
        // shorter.
        QByteArray file;
        // Differs from the Unicode title for the eight-bit files, which cannot hold its last
        // characters. The same é is byte E9 in Windows-1252 and 8E in Mac OS Roman, so these cases
        // show which table was used. The literal is split before the final e of the last name
        // because e is a hex digit and would be taken into the escape.
        QString title;
    } cases[] = {
        {"UTF-8", utf8, title},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, title},
        {"UTF-16, little end first", encoded(QStringConverter::Utf16LE, "\xFF\xFE"), title},
        {"UTF-16, big end first", encoded(QStringConverter::Utf16BE, "\xFE\xFF"), title},
        // Every encoding the calendar file import reads, with a mark or
        // without, where the file's NULs show it.
        {"UTF-16, little end first, without its mark", encoded(QStringConverter::Utf16LE, {}), title},
        {"UTF-16, big end first, without its mark", encoded(QStringConverter::Utf16BE, {}), title},
        {"UTF-16, big end first, without its mark, header lines first", encoded(QStringConverter::Utf16BE, {}, header),
         title},
        {"UTF-32, little end first", encoded(QStringConverter::Utf32LE, QByteArray("\xFF\xFE\0\0", 4)), title},
        {"UTF-32, big end first", encoded(QStringConverter::Utf32BE, QByteArray("\0\0\xFE\xFF", 4)), title},
        {"UTF-32, little end first, without its mark", encoded(QStringConverter::Utf32LE, {}), title},
        {"UTF-32, big end first, without its mark", encoded(QStringConverter::Utf32BE, {}, header), title},
        // Not UTF-8: Windows-1252, whether or not the header lines are there
        // (today's files carry them too)...
        {"Windows-1252 from a spreadsheet", "Caf\xE9 \x97 \x95\x80" + row, QStringLiteral("Café — •€")},
        {"Windows-1252 with the header lines", header + "Caf\xE9 \x97 \x95\x80" + row, QStringLiteral("Café — •€")},
        {"Latin-1", "Caf\xE9 \xB0" + row, QStringLiteral("Café °")},
        {"Latin-1 with the header lines", header + "Caf\xE9 \xB0" + row, QStringLiteral("Café °")},
        // ... unless the file plainly comes from classic Mac OS.
        {"Mac OS Roman of the previous version, its lines ending in CR",
         "#ALLDAY_DATEFORMAT=M/d/yy\rCaf\x8E \xD1 \xA5\xDB\t1\t3/5/08\t3/5/08\r", QStringLiteral("Café — •€")},
        {"Mac OS Roman, a byte Windows-1252 has no character for", header + "Cr\x8Fme br\x9El\x8E" "e" + row,
         QStringLiteral("Crème brûlée")},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        useDocument(newDocument());
        importText(test.file);
        // The whole list is compared, so a file that decodes to the right title but also yields a
        // stray row fails.
        EXPECT_EQ(events(), QStringList{"single\t1\t20080305\t20080305\t" + test.title + "\t\t"});
    }
}

TEST_F(EventFileReaderTest, AnOldStyleFileReadsWhole)
{
    // As older programs wrote them: ASCII, two-digit years, the day half,
    // CR LF, a rule split at its commas, exception dates in quotes.
    const QByteArray file = "#Events exported by an older program\r\n"
                            "#ALLDAY_DATEFORMAT=M/d/yy\r\n"
                            "#TIMED_DATEFORMAT=M/d/yy h:mm a\r\n"
                            "Choir,0,3/3/08 7:00 PM,3/3/08 8:30 PM,RRULE:FREQ=WEEKLY;INTERVAL=1;UNTIL=4/30/08;BYDAY=MO,WE,FR;"
                            "WKST=SU,\"EXDATE:3/5/08,3/7/08\"\r\n"
                            "Holiday,1,12/24/08,12/26/08\r\n"
                            "Lunch,0,3/4/08 12:00 PM,3/4/08 1:15 PM,#FF8000\r\n";
    // The unquoted rule arrives as three fields, ending in MO, WE and FR;WKST=SU, and has to be
    // joined again before the quoted exception dates are read.
    const ImportReport report = importText(file, Comma);
    EXPECT_EQ(report.created, 3);
    EXPECT_TRUE(report.invalidLines.isEmpty());
    // The dump does not follow the file: Lunch is the last row but stands before Holiday, which is
    // later in the year.
    EXPECT_EQ(events(), (QStringList{"series\t0\t200803031900\t200803032030\tChoir\tRRULE:FREQ=WEEKLY;INTERVAL=1;"
                                     "UNTIL=20080430;BYDAY=MO,WE,FR;WKST=SU\tEXDATE:20080305,20080307",
                                     "single\t0\t200803041200\t200803041315\tLunch\t\t",
                                     "single\t1\t20081224\t20081226\tHoliday\t\t"}));
    // Reads the full dump, because events() cuts off the look columns where the colour stands.
    EXPECT_TRUE(dump().contains(QStringLiteral("Lunch\t\t\t\t#FF8000"))) << "the fifth field colours the fill";
    // The series falls on Monday, Wednesday and Friday. From 3 to 10 March that is the 3rd, 5th,
    // 7th and 10th; the exception dates remove the 5th and 7th, which leaves Choir on two days.
    const QString march = EventDump::days(calendar(), CalendarDate(2008, 3, 3), CalendarDate(2008, 3, 10));
    EXPECT_EQ(march, QStringLiteral("20080303\tChoir\n20080304\tLunch\n20080310\tChoir"));
    EXPECT_TRUE(answers.alerts().isEmpty());
}

TEST_F(EventFileReaderTest, RowsBeforeTheStartAreCountedAndLeftOutUnlessTheSettingLetsThemIn)
{
    const QByteArray file = "Early\t1\t12/30/07\t12/30/07\nSpanning\t1\t12/30/07\t1/2/08\nBad\t1\t12/30/07\n"
                            "Inside\t1\t1/5/08\t1/5/08\n";
    // Stands before the first setBool, so that the value it keeps is the user's and not one this
    // test has set.
    const ScopedUserSetting restored(OVImportEventsOutsideOfCalendar);
    UserSettings::standard().setBool(false, OVImportEventsOutsideOfCalendar);
    // Declared outside the inner block so that its recorded alerts can still be read after the
    // scripted prompter has gone out of scope.
    ScriptedPrompter prompter;
    prompter.answerAlert(AlertAnswer::First);
    {
        const ScopedPrompter scripted(prompter);
        const ImportReport report = importText(file);
        EXPECT_EQ(report.created, 2) << "an event reaching into the calendar is in it";
        EXPECT_EQ(report.outside, 1);
        EXPECT_EQ(report.invalidLines, QList<int>{3});
    }
    // Rows outside and rows invalid are told in a single alert: the title speaks of the calendar's
    // start and the text below it names the invalid line.
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().at(0).messageText, ovString(QStringLiteral("ImportedEventsWereBeforeCalendarStartTitle")));
    EXPECT_TRUE(prompter.alerts().at(0).informativeText.contains(QStringLiteral("line 3")));

    // The second import needs an empty calendar, or the two events of the first would be in the
    // dump as well.
    useDocument(newDocument());
    UserSettings::standard().setBool(true, OVImportEventsOutsideOfCalendar);
    const ImportReport report = importText(file);
    // Early now counts too. Bad is still refused, as the setting concerns dates and not malformed
    // rows.
    EXPECT_EQ(report.created, 3);
    EXPECT_EQ(report.outside, 0);
    EXPECT_EQ(events().value(0), QStringLiteral("single\t1\t20071230\t20071230\tEarly\t\t"));
}

TEST_F(EventFileReaderTest, OnlyInvalidRowsBeforeTheStartRaiseNoAlertAboutTheStart)
{
    ScriptedPrompter prompter;
    prompter.answerAlert(AlertAnswer::First);
    {
        const ScopedPrompter scripted(prompter);
        importText("Bad\tmaybe\t12/30/07\t12/30/07\nGood\t1\t1/5/08\t1/5/08\n");
    }
    // The bad row is before the start as well, but its flag is neither a number nor yes or no, so
    // it counts as invalid and not as outside. That is why the alert is the one about skipped
    // rows.
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().at(0).messageText,
              ovString(QStringLiteral("ImportSkippedRowsTitle")).replace(QStringLiteral("%@"), QStringLiteral("events.txt")));
}

TEST_F(EventFileReaderTest, AFileWithoutEventsSaysSoByName)
{
    ScriptedPrompter prompter;
    prompter.answerAlert(AlertAnswer::First);
    {
        const ScopedPrompter scripted(prompter);
        // A comment, a blank line and a header line are no rows, so there is nothing valid and
        // nothing invalid. The format comes from the argument, not from the .csv ending.
        const ImportReport report = importText("# nothing here\r\n\r\n#ALLDAY_DATEFORMAT=M/d/yy\r\n", Tab,
                                               QStringLiteral("empty.csv"));
        EXPECT_EQ(report.validRows(), 0);
    }
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().at(0).messageText,
              ovString(QStringLiteral("ImportFoundNoEventsTitle")).replace(QStringLiteral("%@"), QStringLiteral("empty.csv")));
    EXPECT_TRUE(dump().isEmpty());
    // An import that finds no events must not leave an empty step for the user to undo.
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(EventFileReaderTest, AFileThatCannotBeReadOrIsTooLargeIsRefusedWithNothingChanged)
{
    QFile large(path(QStringLiteral("large.txt")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // A valid row comes first, so that an import which read the start of the file before checking
    // its size would leave an event behind and fail the test.
    large.write("Row\t1\t3/5/08\t3/5/08\n");
    // One byte past the limit, the smallest size that must be refused. Resizing grows the file
    // without writing its content from memory.
    ASSERT_TRUE(large.resize(EventFileReading::LargestFile + 1));
    large.close();
    const struct
    {
        QString path;
        QString reasonKey;
    } cases[] = {
        {path(QStringLiteral("missing.txt")), QStringLiteral("EventFileUnreadableErrorReason")},
        {folder.path(), QStringLiteral("EventFileUnreadableErrorReason")},
        {large.fileName(), QStringLiteral("EventFileTooLargeErrorReason")},
    };
    // Three ways to be refused: a path where nothing was written, a directory in place of a file,
    // and a file over the limit. They can share one document because each must leave it empty.
    for (const auto &test : cases) {
        SCOPED_TRACE(test.path.toStdString());
        ScriptedPrompter prompter;
        prompter.answerAlert(AlertAnswer::First);
        const ScopedPrompter scripted(prompter);
        const ImportReport report = importHub->eventFileImportController().importFromTextFile(test.path, Tab);
        ASSERT_TRUE(report.refusal);
        ASSERT_EQ(prompter.alerts().size(), 1u);
        EXPECT_TRUE(prompter.alerts().at(0).informativeText.contains(ovString(test.reasonKey)));
        // The refusal comes before any progress is shown, so the alert is all the user sees.
        EXPECT_TRUE(prompter.progressPanels().empty());
        EXPECT_TRUE(dump().isEmpty());
        EXPECT_FALSE(document->undoManager()->canUndo());
    }
}

TEST_F(EventFileReaderTest, EachEventTakesTheCalendarsLookForItsKind)
{
    // The calendar's all-day events are orange; the user's new events timed.
    CalendarEvent *model = ToolDocuments::addEventLines(
        *document, {EventLine{true, CalendarDate(2008, 1, 2), CalendarDate(2008, 1, 2), QStringLiteral("Look"), {}, 0}})
                               .first();
    // The colour 255, 128, 0 is the #FF8000 looked for in the dump below.
    model->displayStyle()->setFillColor(QColor(255, 128, 0));
    calendar().setDefaultAllDayEventAppearanceData(*Archive::encode(model->defaultAppearanceDictionary()),
                                                   AppearanceDefaultScope::DocumentOnly);
    // The model event served just to produce the appearance data. It has to go before the import,
    // or the dump would have three lines instead of two.
    document->managedObjectContext()->deleteObject(model);
    EventLoopTurn::finish();

    importText("Day\t1\t3/5/08\t3/5/08\nMeeting\t0\t3/5/08 9:00 AM\t3/5/08 10:00 AM\n");
    const QStringList lines = dump().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("Day\t\t\t\t#FF8000"))) << lines.at(0).toStdString();
    // The timed event must not take the all-day default, which shows that the look is chosen by
    // the kind of each row and not once for the file.
    EXPECT_FALSE(lines.at(1).endsWith(QStringLiteral("#FF8000"))) << lines.at(1).toStdString();
}

TEST_F(EventFileReaderTest, DamagedFilesNeverMakeHalfEvents)
{
    // Undamaged, the sample touches many paths of the reader: the mark, header patterns, a quoted
    // title over two lines, a rule with exception dates, a colour followed by a rule, and a
    // character of two bytes.
    const QByteArray sample = "\xEF\xBB\xBF#Events\r\n#ALLDAY_DATEFORMAT=M/d/yyyy\r\n#TIMED_DATEFORMAT=M/d/yyyy h:mm a\r\n"
                              "\"Two\nlines, \\\"quoted\\\"\",1,3/5/2008,3/6/2008\r\n"
                              "Choir,0,3/3/2008 7:00 PM,3/3/2008 8:30 PM,\"RRULE:FREQ=WEEKLY;UNTIL=4/30/2008;BYDAY=MO,WE\","
                              "\"EXDATE:3/5/2008,3/10/2008\"\r\n"
                              "Lunch,0,3/4/2008 12:00 PM,3/4/2008 1:15 PM,#FF8000,RRULE:FREQ=DAILY;COUNT=3\r\n"
                              "Caf\xC3\xA9,yes,12/24/2008,12/26/2008\r\n";
    // Pieces with a meaning to the reader, so that damage hits its decisions more often than
    // random bytes would. The NUL is built by length because a literal holding it would be an
    // empty array.
    const QList<QByteArray> tokens{"\"", "\\", "\t", ",", "\r", "\n", QByteArray(1, '\0'), "#", "RRULE:FREQ=", "EXDATE:",
                                   ";BYDAY=", ";UNTIL=", ";COUNT=", ";INTERVAL=", "\xFF\xFE", "\xEF\xBB\xBF", "2/30/2008",
                                   "99999999", "-1", "AM", "#ALLDAY_DATEFORMAT=yy"};
    // Started from a fixed number so that a failure can be repeated. It is made once for all
    // rounds, so keep the rounds in order when looking into one of them; the traced seed is just
    // the round's number.
    InputMutator mutator(20080305);
    for (int seed = 0; seed < 250; ++seed) {
        SCOPED_TRACE(seed);
        useDocument(newDocument());
        const QByteArray damaged = mutator.mutated(sample, tokens);
        // Odd rounds read the comma sample as what it is, even rounds read it as tab-separated,
        // where its rows hardly split at all.
        const ImportReport report =
            importText(damaged, seed % 2 ? EventFileFormat::CommaSeparated : EventFileFormat::TabSeparated);
        ASSERT_FALSE(report.refusal);
        const QList<ManagedObject *> made = calendar().internal_calendarEvents();
        // However badly the file is damaged, the report has to agree with what the calendar really
        // holds.
        EXPECT_EQ(made.size(), report.created);
        for (const ManagedObject *object : made) {
            const auto *event = dynamic_cast<const CalendarEvent *>(object);
            ASSERT_NE(event, nullptr);
            EXPECT_FALSE(event->startDateAndTime().isNull());
            // Equal is allowed, as an event may have no length. An end before its start is not.
            EXPECT_LE(event->startDateAndTime(), event->endDateAndTime());
            EXPECT_NE(event->displayStyle(), nullptr);
        }
    }
}

TEST_F(EventFileReaderTest, ScanningKeepsNothingPerLine)
{
    // A file of nothing but line breaks once held a view of each, eight times
    // the text's own size. (The sanitizers' allocators report no figures.)
    const QString text(1 << 20, u'\n');
    // glibc counts large blocks, which it maps separately, in hblkhd and not in uordblks, so the
    // sum is needed to notice one big array.
    const auto held = [] {
        const struct mallinfo2 figures = mallinfo2();
        return figures.uordblks + figures.hblkhd;
    };
    const size_t before = held();
    EventFileScanner scanner(text, u'\t');
    // The text takes 2 MiB, and one 16-byte view per line would take 16 MiB. The allowance of 64
    // KiB covers neither.
    EXPECT_LT(held(), before + 64 * 1024);
    EXPECT_EQ(scanner.lineCount(), 1 << 20);
    // Blank lines make no record, so this single call walks the whole text and linesRead then
    // stands at its end. The last line break opens no further line, hence exactly 1 << 20.
    EXPECT_FALSE(scanner.next());
    EXPECT_EQ(scanner.linesRead(), 1 << 20);
}

TEST_F(EventFileReaderTest, ScannedRowsCountTheirLinesAndResumeAfterAnUnclosedTitle)
{
    const QString text = QStringLiteral("\n# note\nA\tb\n\"Two\nlines\"\tc\r\n\"open\nD\te");
    EventFileScanner scanner(text, u'\t');
    EXPECT_EQ(scanner.lineCount(), 7);
    QStringList rows;
    while (const std::optional<EventFileRecord> record = scanner.next())
        rows.append(QStringLiteral("%1:%2:%3:%4")
                        .arg(record->line)
                        .arg(record->title, record->fields.isEmpty() ? QString() : record->fields.first().text)
                        .arg(int(record->fault)));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("3:A:b:0"), QStringLiteral("4:Two\nlines:c:0"),
                                 QStringLiteral("6:::1"), QStringLiteral("7:D:e:0")}));
    EXPECT_EQ(scanner.linesRead(), 7);
}

// A pattern is walked for each date of every row: a header naming one of a
// million fields made 2,000 rows take a minute. So long a pattern is none,
// and the rows are read with the user's.
TEST(EventFileHeader, APatternLongerThanAnyDateIsNoPattern)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The two letters alternate, so no run of equal letters forms one field: 512 * 1024 pairs make
    // 1,048,576 fields.
    const QString text = AllDayDateFormatMarker + QStringLiteral("GQ").repeated(512 * 1024) + u'\n' +
                         QStringLiteral("Day\t1\t3/5/08\t3/5/08\n").repeated(2000);
    // Shared and captured by value, so the counter belongs to the body as well as to the test and
    // stays valid if the test gives up waiting.
    auto valid = std::make_shared<int>(0);
    ASSERT_TRUE(endsWithin(std::chrono::seconds(5), [text, english, valid] {
        const EventFileRowParser parser(EventFileHeader::patterns(text, LocaleDatePatterns::forReading(english)),
                                        english, CalendarDate(2024, 6, 15));
        EventFileScanner scanner(text, u'\t');
        while (const std::optional<EventFileRecord> record = scanner.next())
            *valid += parser.parse(*record).has_value();
    }));
    // The header line starts with # and is no record, so just the 2,000 rows count. That all are
    // valid shows that the user's pattern was used for 3/5/08.
    EXPECT_EQ(*valid, 2000);
}
