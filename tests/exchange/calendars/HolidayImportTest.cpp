/*
 * Checks how holiday lists are read, ticked and turned into calendar events, and what the user is
 * told about it. Most tests write a list to a file, open it as a HolidayCategory, let it work out
 * its holidays against the calendar, and pass it to the import controller, whose ImportReport is
 * compared with the events made and the alerts gathered. Older tab-separated text goes through a
 * parser of its own. Other tests go through the import hub with a scripted sheet or prompter, to
 * follow the sheet's return, cancelling and the end of background reading.
 */
#include "CalendarImportFixture.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/calendars/HolidayImportController.h"
#include "exchange/import/ImportTexts.h"
#include "exchange/calendars/OV4EventTextFile.h"
#include "platform/files/UserData.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "support/BoundedRun.h"
#include "support/ProcessThreads.h"
#include "support/OneUndoStep.h"
#include "support/ScriptedCalendarImportPanels.h"
#include "support/TemporaryDataFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace {

struct TextCase
{
    const char *name;
    QString text;
    QStringList records;
    // Line numbers counted from 1, as in the records.
    QList<int> malformed;
};

// Flattens each record to "line date title", so a case can be compared as plain strings. The date
// and title are filled in by one call, so a percent sign in a title is not taken for a
// placeholder.
QStringList recordLines(const OV4EventText &read)
{
    QStringList lines;
    for (const OV4EventTextRecord &record : read.events)
        lines.append(QStringLiteral("%1 %2 %3").arg(record.line).arg(record.date.descriptionDateOnly(), record.title));
    return lines;
}

// CR, LF and CR LF each end one line, and skipped lines still count, so the record after a bad
// first line is number 2. With 2024 as the current year, 43 becomes 2043 (19 years ahead) and 44
// becomes 1944 (80 years back), while a four-digit year is taken as written. A line with an empty
// title gives neither a record nor a malformed line.
const QList<TextCase> TextCases{
    {"two lines ending in CR LF", "1/1/07\tNew Year\r\n7/4/07\tIndependence Day\r\n",
     {"1 20070101 New Year", "2 20070704 Independence Day"}, {}},
    {"a last line without a line end is read", "1/1/07\tNew Year\n7/4/07\tIndependence Day",
     {"1 20070101 New Year", "2 20070704 Independence Day"}, {}},
    {"a line without a tab is skipped and reading goes on", "1/1/07 New Year\r7/4/07\tIndependence Day\r",
     {"2 20070704 Independence Day"}, {1}},
    {"a day that does not exist is malformed", "2/30/07\tNope\n12/25/07\tChristmas\n", {"2 20071225 Christmas"}, {1}},
    {"an empty title is passed over", "1/1/07\t\n1/2/07\tSecond\n", {"2 20070102 Second"}, {}},
    {"two-digit years fall from 80 years before to 19 after this year", "1/1/43\tNear\n1/1/44\tFar\n1/1/2050\tFour\n",
     {"1 20430101 Near", "2 19440101 Far", "3 20500101 Four"}, {}},
    {"a NUL makes its line malformed, and reading goes on",
     QStringLiteral("1/1/07\tNew") + QChar(u'\0') + QStringLiteral("Year\n7/4/07\tIndependence Day\n"),
     {"2 20070704 Independence Day"}, {1}},
};

class HolidayImportTest : public CalendarImportFixture
{
protected:
    // The calendar starts on 1 March 2008. The tests below rely on 25 December 2008 lying inside
    // it and 4 July 2009 lying after its end.
    HolidayImportTest() { useDocument(newDocument(CalendarDate(2008, 3, 1), 10)); }

    // Writes one all-day event for each pair. The UID is the index, so two entries with the same
    // day and title still differ by UID, and the import can only match them by their content.
    QString holidayFile(const QString &name, const QList<QPair<QByteArray, QByteArray>> &holidays)
    {
        QByteArray components;
        for (qsizetype index = 0; index < holidays.size(); ++index) {
            const auto &[day, title] = holidays.at(index);
            components += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(index) + "\r\nSUMMARY:" + title +
                          "\r\nDTSTART;VALUE=DATE:" + day + "\r\nEND:VEVENT\r\n";
        }
        return writeFile(name + QStringLiteral(".ics"), calendarText(components));
    }

    // Shows each title with + if ticked and - if not. The category is taken by non-const
    // reference, because asking for its holidays may read the list and set its first ticks.
    QStringList ticks(HolidayCategory &category)
    {
        QStringList ticked;
        for (const Holiday &holiday : category.holidays(calendar()))
            ticked.append(holiday.event.title + (holiday.import ? QStringLiteral("+") : QStringLiteral("-")));
        return ticked;
    }

    QStringList titles()
    {
        QStringList found;
        // Each event line is split at tabs; fields 2 and 4, counted from 0, are the day and the
        // title, giving for example "20080501 May Day".
        for (const QString &line : events())
            found.append(line.section(u'\t', 2, 2) + u' ' + line.section(u'\t', 4, 4));
        return found;
    }
};

} // namespace

TEST_F(HolidayImportTest, PreviousVersionEventTextLines)
{
    for (const TextCase &example : TextCases) {
        SCOPED_TRACE(example.name);
        // The current date is passed in, so the two-digit years in the table do not shift with the
        // year the test runs in.
        const OV4EventText read = OV4EventTextFile::parse(example.text, CalendarDate(2024, 6, 15));
        EXPECT_EQ(recordLines(read), example.records);
        EXPECT_EQ(read.malformedLines, example.malformed);
    }
}

// A list of nothing but line breaks once became a string for each of them:
// 63 MB took a minute and 1.8 GB.
TEST(OV4EventTextFile, ReadsLineBreaksWithoutKeepingEachLine)
{
    const QString text = QString(16 * 1024 * 1024, u'\n') + QStringLiteral("1/1/07\tNew Year\r\n\r\r");
    // The work shares ownership of the result and holds its own copy of the text, so both stay
    // valid if it runs past the time limit and the test returns first.
    auto read = std::make_shared<OV4EventText>();
    ASSERT_TRUE(endsWithin(std::chrono::seconds(5),
                           [text, read] { *read = OV4EventTextFile::parse(text, CalendarDate(2024, 6, 15)); }));
    EXPECT_EQ(recordLines(*read), QStringList{QStringLiteral("16777217 20070101 New Year")});
    EXPECT_TRUE(read->malformedLines.isEmpty());
}

// A holiday list is calendar text: a line with a NUL is left out, and the
// list is read on past it; making its holidays names the line.
TEST_F(HolidayImportTest, ALineWithANulIsLeftOutAndTheListReadOn)
{
    const QString path = writeFile(
        QStringLiteral("Nul.ics"),
        calendarText(icsEvent("UID:a\r\nSUMMARY:May Day\r\nDTSTART;VALUE=DATE:20080501\r\n") +
                     icsEvent("UID:b\r\nSUMMARY:Midsummer\r\n" + QByteArray("X-NOTE:\0", 8) +
                              "\r\nDTSTART;VALUE=DATE:20080621\r\n") +
                     icsEvent("UID:c\r\nSUMMARY:Christmas\r\nDTSTART;VALUE=DATE:20081225\r\n")));
    HolidayCategory list(path);
    EXPECT_EQ(ticks(list), (QStringList{"May Day+", "Midsummer+", "Christmas+"}));
    const ImportReport report = importHub->holidayImportController().importHolidays(list);
    EXPECT_EQ(report.created, 3);
    EXPECT_EQ(report.droppedLines, QList<int>{12});
    ASSERT_FALSE(answers.alerts().isEmpty());
    EXPECT_TRUE(answers.alerts().last().contains(
        stringWithFormat(ovString(QStringLiteral("ImportDroppedLinesMsg")), {QStringLiteral("12")})))
        << answers.alerts().last().toStdString();
}

TEST_F(HolidayImportTest, TickModes)
{
    // One holiday lies before the calendar's start, one inside it and one after its end, so the
    // four modes each give a different pattern.
    HolidayCategory category(holidayFile(QStringLiteral("Some"), {{"20080101", "New Year"},
                                                                  {"20081225", "Christmas"},
                                                                  {"20090704", "Later"}}));
    const struct
    {
        HolidayTicks mode;
        QStringList ticked;
    } modes[] = {
        {HolidayTicks::FromCalendarStart, {"New Year-", "Christmas+", "Later+"}},
        {HolidayTicks::InsideCalendar, {"New Year-", "Christmas+", "Later-"}},
        {HolidayTicks::All, {"New Year+", "Christmas+", "Later+"}},
        {HolidayTicks::None, {"New Year-", "Christmas-", "Later-"}},
    };
    // Read first: the list comes ticked from the calendar's start on.
    EXPECT_EQ(ticks(category), modes[0].ticked);
    // The modes run one after another on the same list, so each must set ticks as well as clear
    // them: All has to tick again what InsideCalendar cleared.
    for (const auto &mode : modes) {
        SCOPED_TRACE(int(mode.mode));
        HolidayCategory::selectHolidays(category.holidays(calendar()), mode.mode, calendar());
        EXPECT_EQ(ticks(category), mode.ticked);
    }
}

TEST_F(HolidayImportTest, TheTickedHolidaysOfAListAreMadeOnceEach)
{
    // Two entries on 25 December differ only in case and count as the same holiday, so four
    // entries make three events, and the first spelling is the one kept.
    HolidayCategory list(holidayFile(QStringLiteral("One"), {{"20080501", "May Day"},
                                                             {"20081225", "Christmas"},
                                                             {"20081225", "christmas"},
                                                             {"20081226", "Boxing Day"}}));
    calendar();
    EventLoopTurn::finish();
    const ImportReport first = importHub->holidayImportController().importHolidays(list);
    EventLoopTurn::finish();
    EXPECT_EQ(first.created, 3);
    EXPECT_EQ(titles(), (QStringList{"20080501 May Day", "20081225 Christmas", "20081226 Boxing Day"}));
    EXPECT_TRUE(answers.alerts().isEmpty());

    // The list is still ticked, but the calendar now holds its holidays, so nothing is made and a
    // single alert says so.
    const ImportReport again = importHub->holidayImportController().importHolidays(list);
    EXPECT_EQ(again.created, 0);
    EXPECT_EQ(answers.alerts().size(), 1);
    EXPECT_EQ(titles().size(), 3);
}

TEST_F(HolidayImportTest, ShippedListsAreOffered)
{
    QStringList names;
    QList<HolidayCategory> categories = HolidayCategory::loadCategories();
    for (const HolidayCategory &category : categories)
        names.append(category.name());
    EXPECT_TRUE(names.contains(QStringLiteral("US Federal Holidays")));
    EXPECT_TRUE(names.contains(QStringLiteral("UK Bank Holidays")));
    EXPECT_TRUE(names.contains(QStringLiteral("Western Christian Feasts")));
    // The names were gathered in the order of the categories, so an index into one list fits the
    // other.
    HolidayCategory &us = categories[names.indexOf(QStringLiteral("US Federal Holidays"))];
    HolidayCategory::selectHolidays(us.holidays(calendar()), HolidayTicks::InsideCalendar, calendar());
    importHub->holidayImportController().importHolidays(us);
    EventLoopTurn::finish();
    // Thanksgiving 2008 lies inside the calendar; New Year's Day 2008 comes two months before its
    // start and was left unticked.
    EXPECT_TRUE(titles().contains(QStringLiteral("20081127 Thanksgiving Day")));
    EXPECT_FALSE(titles().contains(QStringLiteral("20080101 New Year's Day")));
}

TEST_F(HolidayImportTest, TheUserHolidaysFolderAddsItsListsAndIsNoListItself)
{
    // Must stand before the first look at the lists, so that the folders the test creates and
    // fills are temporary ones.
    const TemporaryDataFolders folders;
    // Loads the lists afresh on each call, so it sees folders and files added since the last one.
    const auto names = [] {
        QStringList named;
        for (const HolidayCategory &category : HolidayCategory::loadCategories())
            named.append(category.name());
        return named;
    };
    const QStringList shipped{"UK Bank Holidays", "US Federal Holidays", "Western Christian Feasts"};
    EXPECT_EQ(names(), shipped) << "a user without a holidays folder sees only the shipped lists";

    // The folder the help names, beside the user's templates; and the one
    // earlier builds read, which still counts.
    const QString named = UserData::path(QStringLiteral("Holidays"));
    EXPECT_EQ(named, QDir(folders.home()).filePath(QStringLiteral("Orvane/Holidays")));
    const QDir earlier(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    for (const QString &folder : {named, earlier.filePath(QStringLiteral("Holidays"))})
        ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(names(), shipped) << "empty holidays folders add no list";

    // The file is closed, and so written out, when the lambda returns. A failed ASSERT leaves only
    // the lambda, which must return void for it.
    const auto writeList = [](const QString &path) {
        QFile own(path);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write(calendarText("BEGIN:VEVENT\r\nUID:f1\r\nSUMMARY:Reunion\r\nDTSTART;VALUE=DATE:20080705\r\nEND:VEVENT\r\n"));
    };
    writeList(QDir(named).filePath(QStringLiteral("Family Days.ics")));
    writeList(earlier.filePath(QStringLiteral("Holidays/Club Days.ics")));
    // A list is named after its file without the ending. The shipped lists come first, then those
    // of the named folder, then those of the earlier one; sorting by name would put Club Days
    // ahead of Family Days.
    EXPECT_EQ(names(), shipped + QStringList({"Family Days", "Club Days"}));
}

TEST_F(HolidayImportTest, PreviousVersionTextImportIsOneUndoStep)
{
    EventLoopTurn::finish();
    // Drops what setting up the document left on the undo stack, so that only the import's own
    // step is counted.
    document->undoManager()->removeAllActions();
    const auto snapshot = [this] { return dump().toStdString(); };
    const std::string before = snapshot();
    const ImportReport report = importHub->holidayImportController().importOV4EventText(
        writeFile(QStringLiteral("old.txt"), "1/1/07\tOld\n4/1/08\tFool\nbroken\n4/2/08\tAfter\n"));
    EXPECT_EQ(report.created, 2);
    EXPECT_EQ(report.outside, 1);
    EXPECT_EQ(report.invalidLines, QList<int>{3});
    expectOneUndoStep(*document->undoManager(), snapshot, before, "ImportEventsActionName");
}

TEST_F(HolidayImportTest, TheSheetComesBackAfterAnOkThatMadeNothingWithItsTicksKept)
{
    ScriptedCalendarImportPanels sheets;
    importHub->setCalendarImportPanels(&sheets);
    // Finds the list by name, since its place among the categories depends on which lists were
    // loaded.
    const auto ukList = [](QList<HolidayCategory> &categories) -> qsizetype {
        return std::find_if(categories.begin(), categories.end(),
                            [](const HolidayCategory &category) {
                                return category.name() == QStringLiteral("UK Bank Holidays");
                            }) -
               categories.begin();
    };
    QStringList tickedWhenShownAgain;
    // Plays the user at the sheet: the returned index is the list confirmed with OK. The first
    // time it unticks the whole list, so the import makes nothing and the sheet must come back.
    // The second time it notes which ticks it finds, then ticks a single holiday.
    sheets.holidaySheet = [&](QList<HolidayCategory> &categories, const Calendar &shown) -> std::optional<qsizetype> {
        const qsizetype uk = ukList(categories);
        // The count already includes the sheet being shown, so it is 1 on the first call.
        if (sheets.holidaySheets == 1) {
            HolidayCategory::selectHolidays(categories[uk].holidays(shown), HolidayTicks::None, shown);
            return uk;
        }
        for (const Holiday &holiday : categories[uk].holidays(shown))
            if (holiday.import)
                tickedWhenShownAgain.append(holiday.event.title);
        // The list has a Boxing Day in more than one year, so the year is checked too and exactly
        // one event is expected.
        for (Holiday &holiday : categories[uk].holidays(shown))
            holiday.import = holiday.event.title == QStringLiteral("Boxing Day") &&
                             holiday.event.start.yearOfCommonEra() == 2008;
        return uk;
    };
    importHub->importHolidays();
    EventLoopTurn::finish();
    EXPECT_EQ(sheets.holidaySheets, 2);
    EXPECT_EQ(answers.alerts().size(), 1) << "no holidays were added";
    // A list read afresh would come ticked from the calendar's start on, so finding no ticks shows
    // that the same categories were shown again.
    EXPECT_TRUE(tickedWhenShownAgain.isEmpty());
    EXPECT_EQ(titles(), QStringList{"20081226 Boxing Day"});
    EXPECT_FALSE(importHub->importing());

    // Cancel: nothing more.
    sheets.holidaySheet = {};
    importHub->importHolidays();
    EXPECT_EQ(sheets.holidaySheets, 3);
    EXPECT_EQ(titles().size(), 1);
}

// A list in the user's folder may be large or hostile: the lists are read
// before the sheet, off the main thread, and Cancel stops the reading.
TEST_F(HolidayImportTest, ListsAreReadUnderTheStatusPanelWhoseCancelStopsTheReading)
{
    const TemporaryDataFolders folders;
    const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    ASSERT_TRUE(data.mkpath(QStringLiteral("Holidays")));
    // Walked and copied up to what one import makes: a while of work.
    QByteArray busy;
    // Each series repeats every second with no COUNT or UNTIL, so it has no end of its own and
    // only the import's limit stops the walk.
    for (int index = 0; index < 2000; ++index)
        busy += "BEGIN:VEVENT\r\nUID:n" + QByteArray::number(index) +
                "\r\nDTSTART:20080101T000000\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n";
    QFile hostile(data.filePath(QStringLiteral("Holidays/Busy.ics")));
    ASSERT_TRUE(hostile.open(QIODevice::WriteOnly));
    hostile.write(calendarText(busy));
    // Closed before the import so that the content has left the file's buffer when the list is
    // read.
    hostile.close();

    ScriptedCalendarImportPanels sheets;
    importHub->setCalendarImportPanels(&sheets);
    ScriptedPrompter prompter;
    prompter.cancelNextProgressAfter(1);
    // Declared after the prompter, so it is destroyed first and the prompter outlives its use.
    const ScopedPrompter scripted(prompter);
    // Taken before the import, so a reading thread that outlives it shows up as a higher count.
    const qsizetype threadsBefore = processThreads();
    importHub->importHolidays();
    // Cancelling during the reading ends the import before the sheet is ever shown.
    EXPECT_EQ(sheets.holidaySheets, 0);
    EXPECT_EQ(processThreadsOnceDownTo(threadsBefore), threadsBefore) << "the reading went on after the import ended";
    ASSERT_EQ(prompter.progressPanels().size(), 1u);
    EXPECT_EQ(prompter.progressPanels().at(0).request.message, ovString(QStringLiteral("ImportReadingHolidays")));
    EXPECT_FALSE(importHub->importing());
}

// Asking the calendar for each of many holidays it already holds is the
// import's own work, under its status panel, and Cancel stops it.
TEST_F(HolidayImportTest, HolidaysTheCalendarHoldsAreCheckedUnderTheStatusPanel)
{
    // The same holiday fills three chunks, so the first import makes one event and passes over the
    // rest as duplicates. The second has nothing to make but still has the whole list to check,
    // which is the work to be cancelled.
    HolidayCategory list(holidayFile(QStringLiteral("Same"), QList<QPair<QByteArray, QByteArray>>(
                                                                 3 * ImportedEventsRun::ChunkSize, {"20080501", "May Day"})));
    calendar();
    EXPECT_EQ(importHub->holidayImportController().importHolidays(list).created, 1);
    EventLoopTurn::finish();

    ScriptedPrompter prompter;
    prompter.cancelNextProgressAfter(0);
    const ScopedPrompter scripted(prompter);
    const ImportReport again = importHub->holidayImportController().importHolidays(list);
    EXPECT_TRUE(again.cancelled);
    // Unlike a repeated import that runs to its end, a cancelled one does not say that no holidays
    // were added.
    EXPECT_TRUE(prompter.alerts().empty());
    EXPECT_EQ(titles(), QStringList{"20080501 May Day"});
}

// A holiday list tells what it leaves out in the words a calendar file's
// import uses: a repeat that cannot be used, a series whose dates could not
// all be found; also when it made nothing, beside why. A list that is no
// calendar is refused with its reason.
TEST_F(HolidayImportTest, AListTellsWhatItLeavesOutAsACalendarImportDoes)
{
    // The second event's rule names month 13 and cannot be used; the third asks for 30 February, a
    // date that never comes, so the search for it is cut short. Each still gives one event, which
    // with the plain one makes three.
    const QByteArray list = calendarText(icsEvent("UID:d\r\nSUMMARY:Founders Day\r\nDTSTART;VALUE=DATE:20080704\r\n") +
                                         icsEvent("UID:n\r\nSUMMARY:Never\r\nDTSTART;VALUE=DATE:20080801\r\n"
                                                  "RRULE:FREQ=YEARLY;BYMONTH=13\r\n") +
                                         icsEvent("UID:s\r\nSUMMARY:Search\r\nDTSTART:20080901T000000\r\n"
                                                  "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\n"));
    // The numbers are the lines on which the events begin: three lines come first, Founders Day
    // takes 4 to 8, Never takes 9 to 14, and Search starts on 15.
    const QString told[] = {stringWithFormat(ovString(ImportDroppedRulesMsg), {QStringLiteral("9")}),
                            ImportTexts::counted(ImportCutSeriesOneCopyItem, ImportCutSeriesItem, 1, {15, 1})};
    const QString path = writeFile(QStringLiteral("Days.ics"), list);
    // The ordinary calendar import runs first, to show that these are its words before the holiday
    // import is held to them.
    importHub->systemCalendarImportController().importFromFiles({path}, ImportedEventWriter::Existing::Copied);
    EventLoopTurn::finish();
    ASSERT_EQ(answers.alerts().size(), 1);
    for (const QString &text : told)
        ASSERT_TRUE(answers.alerts().last().contains(text)) << answers.alerts().last().toStdString();

    // The first round needs a new document, because the calendar import has already put these
    // events into the current one. The second keeps that document, so the three are found there
    // and none is made, yet the alert must still tell what was left out.
    for (const int created : {3, 0}) {
        SCOPED_TRACE(created);
        if (created > 0)
            useDocument(newDocument(CalendarDate(2008, 3, 1), 10));
        HolidayCategory category(path);
        // Alerts pile up over the whole test, so each round counts from where it began.
        const qsizetype alerts = answers.alerts().size();
        EXPECT_EQ(importHub->holidayImportController().importHolidays(category).created, created);
        EventLoopTurn::finish();
        ASSERT_EQ(answers.alerts().size(), alerts + 1);
        for (const QString &text : told)
            EXPECT_TRUE(answers.alerts().last().contains(text)) << answers.alerts().last().toStdString();
    }
    // This is the alert of the second round, where the reason for making nothing stands beside the
    // lines about what was left out.
    EXPECT_TRUE(answers.alerts().last().contains(ovString(QStringLiteral("NoHolidaysImportedMsg"))));

    HolidayCategory notACalendar(writeFile(QStringLiteral("Notes.ics"), "Buy milk\r\n"));
    const ImportReport refused = importHub->holidayImportController().importHolidays(notACalendar);
    // Stops the test if there is no refusal, since the next line reads its code.
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->code, DocumentErrorCode::NoCalendarData);
}
