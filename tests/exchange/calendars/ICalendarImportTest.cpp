/*
 * Feeds iCalendar text through the import and compares what the calendar then holds, written as
 * tab-separated lines, with the lines expected. Most tests wrap components in a calendar, import
 * them into the current document and look at three results together: the events made, the counters
 * of the ImportReport and the alerts shown. Tests that loop over a table switch to a new document
 * on each pass, while the alerts keep piling up, so loops that check alerts first note how many
 * there were. Further tests cover undo, refusal of whole files, cancelling and the limits on
 * copies. Two compare expanded rules with python3-dateutil and are skipped where it cannot be
 * asked.
 */
#include "CalendarImportFixture.h"
#include "RuleInstantsElsewhere.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/ICalendarReader.h"
#include "exchange/calendars/ImportedEventWriter.h"
#include "exchange/import/EventImportSession.h"
#include "exchange/import/ImportReport.h"
#include "exchange/import/ImportTexts.h"
#include "model/CalendarEvent.h"
#include "model/Recurrence.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "support/ProcessThreads.h"
#include "platform/strings/StringFormat.h"
#include "support/OneUndoStep.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// One row of the table below: the text that goes in and what must come of it. The counters start
// at 0, so a row that leaves them out still asserts that nothing was left out, skipped or
// expanded.
struct IcsCase
{
    const char *name;
    // Component text without the enclosing VCALENDAR lines, which the wrapping adds; a row may
    // close that calendar and open another, as long as the text stays balanced.
    QByteArray components;
    // One line for each event, in order: kind (single, series or detached), 1 for all-day, start,
    // end, title, rule, exception dates and UID. The end of an all-day event is its last day, not
    // the day after. A copy made from a series has the UID, a slash and the occurrence's original
    // start in the series' own zone, as in h/20080501T080000.
    QStringList events;
    int outside = 0;
    // Compared with the number of entries in the report's invalidLines, one for each component
    // that could not be read.
    int skipped = 0;
    // Counts series, not copies: the hourly row gives three events but expects 1 here.
    int expanded = 0;
};

// Each property in the argument must bring its own line end, since END:VEVENT is joined on
// directly; without the last CRLF it would run into the property before it.
QByteArray event(const QByteArray &lines)
{
    return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}

// Three components with one UID: a walk on 1 to 5 April with the 2nd taken out, the 3rd moved from
// 07:00 to 09:00 and the 4th cancelled. The series is left with the 1st and the 5th, its
// exceptions are the 2nd, 3rd and 4th, and only the moved day becomes a detached event.
const QByteArray DailySeries = event("UID:s1\r\nSUMMARY:Walk\r\nDTSTART:20080401T070000\r\nDTEND:20080401T080000\r\n"
                                     "RRULE:FREQ=DAILY;COUNT=5\r\nEXDATE:20080402T070000\r\n") +
                               event("UID:s1\r\nRECURRENCE-ID:20080403T070000\r\nSUMMARY:Late walk\r\n"
                                     "DTSTART:20080403T090000\r\nDTEND:20080403T100000\r\n") +
                               event("UID:s1\r\nRECURRENCE-ID:20080404T070000\r\nSTATUS:CANCELLED\r\nSUMMARY:Walk\r\n"
                                     "DTSTART:20080404T070000\r\nDTEND:20080404T080000\r\n");

// A zone known only from this definition, nine hours ahead of UTC all year. 09:00 there on 10
// March is 00:00 UTC, which the rows expect as 01:00 local time; 08:00 on 1 May is 23:00 UTC the
// day before, expected as 01:00 because local time is then two hours ahead.
const QByteArray FarZone = "BEGIN:VTIMEZONE\r\nTZID:Far\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                          "TZOFFSETFROM:+0900\r\nTZOFFSETTO:+0900\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// Components read one at a time must read as in the whole text: zones
// defined after the events that name them, calendars after one another.
const QByteArray NextCalendar = "END:VCALENDAR\r\nBEGIN:VCALENDAR\r\n";

// Other tests take rows 0 (May day) and 7 (Trip) by position, so a new row must not go in before
// them. The times expected hold for a local zone one hour ahead of UTC in winter and two in
// summer. New York was already on summer time on 10 March 2008, so 09:00 there is 13:00 UTC and
// 14:00 here. The weekly rule ends at 23:30 UTC on 21 January, which is 00:30 here on the 22nd,
// hence UNTIL=20080122.
const QList<IcsCase> IcsCases{
    {"all-day end is exclusive",
     event("UID:a\r\nSUMMARY:May day\r\nDTSTART;VALUE=DATE:20080501\r\nDTEND;VALUE=DATE:20080502\r\n"),
     {"single\t1\t20080501\t20080501\tMay day\t\t\ta"}},
    {"all-day over three days",
     event("UID:a3\r\nSUMMARY:Fair\r\nDTSTART;VALUE=DATE:20080601\r\nDTEND;VALUE=DATE:20080604\r\n"),
     {"single\t1\t20080601\t20080603\tFair\t\t\ta3"}},
    {"a zone of the system becomes wall time here",
     event("UID:ny\r\nSUMMARY:Call\r\nDTSTART;TZID=America/New_York:20080310T090000\r\n"
           "DTEND;TZID=America/New_York:20080310T100000\r\n"),
     {"single\t0\t200803101400\t200803101500\tCall\t\t\tny"}},
    {"a zone the file defines",
     FarZone +
         event("UID:far\r\nSUMMARY:Far\r\nDTSTART;TZID=Far:20080310T090000\r\nDTEND;TZID=Far:20080310T093000\r\n"),
     {"single\t0\t200803100100\t200803100130\tFar\t\t\tfar"}},
    {"UTC", event("UID:u\r\nSUMMARY:Noon\r\nDTSTART:20080310T120000Z\r\nDTEND:20080310T130000Z\r\n"),
     {"single\t0\t200803101300\t200803101400\tNoon\t\t\tu"}},
    {"floating time and duration", event("UID:f\r\nSUMMARY:Float\r\nDTSTART:20080311T080000\r\nDURATION:PT1H30M\r\n"),
     {"single\t0\t200803110800\t200803110930\tFloat\t\t\tf"}},
    {"an unknown zone is read as floating",
     event("UID:z\r\nSUMMARY:Where\r\nDTSTART;TZID=Nowhere/Land:20080312T080000\r\n"
           "DTEND;TZID=Nowhere/Land:20080312T090000\r\n"),
     {"single\t0\t200803120800\t200803120900\tWhere\t\t\tz"}},
    {"summary and description", event("UID:t\r\nSUMMARY:Trip\r\nDESCRIPTION:Rome\r\nDTSTART;VALUE=DATE:20080701\r\n"),
     {"single\t1\t20080701\t20080701\tTrip : Rome\t\t\tt"}},
    {"exception date, override and cancelled override", DailySeries,
     {"series\t0\t200804010700\t200804010800\tWalk\tRRULE:FREQ=DAILY;COUNT=5;WKST=MO\t"
      "EXDATE:20080402,20080403,20080404\ts1",
      "detached\t0\t200804030900\t200804031000\tLate walk\t\t\t"}},
    {"a UTC end of the rule becomes a local day",
     event("UID:w\r\nSUMMARY:Gym\r\nDTSTART;VALUE=DATE:20080107\r\nRRULE:FREQ=WEEKLY;UNTIL=20080121T233000Z\r\n"),
     {"series\t1\t20080107\t20080107\tGym\tRRULE:FREQ=WEEKLY;UNTIL=20080122;WKST=MO\t\tw"}},
    {"hourly gives copies",
     event("UID:h\r\nSUMMARY:Pill\r\nDTSTART:20080501T080000\r\nDURATION:PT5M\r\nRRULE:FREQ=HOURLY;INTERVAL=4;COUNT=3\r\n"),
     {"single\t0\t200805010800\t200805010805\tPill\t\t\th/20080501T080000",
      "single\t0\t200805011200\t200805011205\tPill\t\t\th/20080501T120000",
      "single\t0\t200805011600\t200805011605\tPill\t\t\th/20080501T160000"},
     0, 0, 1},
    {"added dates give copies",
     event("UID:r\r\nSUMMARY:Talk\r\nDTSTART;VALUE=DATE:20080902\r\nRRULE:FREQ=YEARLY;COUNT=1\r\nRDATE;VALUE=DATE:20080910\r\n"),
     {"single\t1\t20080902\t20080902\tTalk\t\t\tr/20080902", "single\t1\t20080910\t20080910\tTalk\t\t\tr/20080910"},
     0, 0, 1},
    {"out of range", event("UID:o\r\nSUMMARY:Old\r\nDTSTART;VALUE=DATE:20050101\r\n"), {}, 1},
    {"texts written empty, as calendar services write unused ones",
     event("UID:e\r\nSUMMARY:Call\r\nDESCRIPTION:\r\nLOCATION:\r\nDTSTART;VALUE=DATE:20080705\r\n"),
     {"single\t1\t20080705\t20080705\tCall\t\t\te"}},
    {"an empty start is no start", event("UID:n\r\nSUMMARY:When\r\nDTSTART:\r\n"), {}, 0, 1},
    {"a damaged component is skipped",
     event("UID:d\r\nSUMMARY:Bad\r\nDTSTART:notadate\r\n") + event("UID:g\r\nSUMMARY:Good\r\nDTSTART;VALUE=DATE:20080102\r\n"),
     {"single\t1\t20080102\t20080102\tGood\t\t\tg"}, 0, 1},
    {"a series from a day there is not is skipped",
     event("UID:l\r\nSUMMARY:Leap\r\nDTSTART;VALUE=DATE:19900229\r\nRRULE:FREQ=YEARLY\r\n"), {}, 0, 1},
    {"a change of this and later occurrences",
     event("UID:t\r\nSUMMARY:Walk\r\nDTSTART:20080401T070000\r\nDTEND:20080401T080000\r\nRRULE:FREQ=DAILY;COUNT=4\r\n") +
         event("UID:t\r\nRECURRENCE-ID;RANGE=THISANDFUTURE:20080402T070000\r\nSUMMARY:Run\r\n"
               "DTSTART:20080402T090000\r\nDTEND:20080402T093000\r\n"),
     {"single\t0\t200804010700\t200804010800\tWalk\t\t\tt/20080401T070000",
      "single\t0\t200804020900\t200804020930\tRun\t\t\tt/20080402T070000",
      "single\t0\t200804030900\t200804030930\tRun\t\t\tt/20080403T070000",
      "single\t0\t200804040900\t200804040930\tRun\t\t\tt/20080404T070000"},
     0, 0, 1},
    {"a zone the file defines after the event",
     event("UID:far\r\nSUMMARY:Far\r\nDTSTART;TZID=Far:20080310T090000\r\nDTEND;TZID=Far:20080310T093000\r\n") +
         FarZone,
     {"single\t0\t200803100100\t200803100130\tFar\t\t\tfar"}},
    {"copies of a series in a zone the file defines after it",
     event("UID:h\r\nSUMMARY:Pill\r\nDTSTART;TZID=Far:20080501T080000\r\nDURATION:PT5M\r\n"
           "RRULE:FREQ=HOURLY;INTERVAL=4;COUNT=2\r\n") +
         FarZone,
     {"single\t0\t200805010100\t200805010105\tPill\t\t\th/20080501T080000",
      "single\t0\t200805010500\t200805010505\tPill\t\t\th/20080501T120000"},
     0, 0, 1},
    {"a changed occurrence in a zone the file defines after it",
     event("UID:w\r\nSUMMARY:Walk\r\nDTSTART;TZID=Far:20080401T070000\r\nRRULE:FREQ=DAILY;COUNT=3\r\n") +
         event("UID:w\r\nRECURRENCE-ID;TZID=Far:20080402T070000\r\nSUMMARY:Late walk\r\n"
               "DTSTART;TZID=Far:20080402T090000\r\n") +
         FarZone,
     {"series\t0\t200804010000\t200804010000\tWalk\tRRULE:FREQ=DAILY;COUNT=3;WKST=MO\tEXDATE:20080402\tw",
      "detached\t0\t200804020200\t200804020200\tLate walk\t\t\t"}},
    {"folded lines and an alarm",
     event("UID:f\r\nSUMMARY:Long\r\n  walk\r\nDTSTART;VALUE=DATE:20080702\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
           "TRIGGER:-PT15M\r\nEND:VALARM\r\n"),
     {"single\t1\t20080702\t20080702\tLong walk\t\t\tf"}},
    {"calendars one after another",
     event("UID:a\r\nSUMMARY:First\r\nDTSTART;VALUE=DATE:20080702\r\n") + NextCalendar +
         event("UID:b\r\nSUMMARY:Second\r\nDTSTART;VALUE=DATE:20080703\r\n"),
     {"single\t1\t20080702\t20080702\tFirst\t\t\ta", "single\t1\t20080703\t20080703\tSecond\t\t\tb"}},
    {"events outside calendars are not read",
     event("UID:a\r\nSUMMARY:First\r\nDTSTART;VALUE=DATE:20080702\r\n") +
         "END:VCALENDAR\r\nBEGIN:X-OTHER\r\n" + event("UID:o\r\nSUMMARY:Other\r\nDTSTART;VALUE=DATE:20080704\r\n") +
         "END:X-OTHER\r\nBEGIN:VCALENDAR\r\n" + event("UID:b\r\nSUMMARY:Second\r\nDTSTART;VALUE=DATE:20080703\r\n"),
     {"single\t1\t20080702\t20080702\tFirst\t\t\ta", "single\t1\t20080703\t20080703\tSecond\t\t\tb"}},
};

// TEST_F takes the suite's name from its fixture class, so this empty class gives the tests a
// suite of their own on top of the shared set-up.
class ICalendarImportTest : public CalendarImportFixture
{
};

} // namespace

TEST_F(ICalendarImportTest, ComponentsBecomeEvents)
{
    // The checks in the loop are EXPECTs, so one failing row does not hide those after it, and the
    // trace names the row.
    for (const IcsCase &example : IcsCases) {
        SCOPED_TRACE(example.name);
        // Rows reuse UIDs such as a, t and h, and events() lists the whole calendar; without a new
        // document each row would also see the events of the rows before it.
        useDocument(newDocument());
        const ImportReport report = importIcs(example.components);
        EXPECT_EQ(events(), example.events);
        EXPECT_EQ(report.outside, example.outside);
        EXPECT_EQ(report.invalidLines.size(), example.skipped);
        EXPECT_EQ(report.expandedSeries, example.expanded);
    }
}

// A name the system's zones do not hold keeps its times as written, told;
// an abbreviation is no zone, though Qt would read it as one at UTC.
TEST_F(ICalendarImportTest, AnUnknownZoneIsReported)
{
    // A made-up name, a Windows zone name and an abbreviation; all three must end the same way.
    for (const char *zone : {"Nowhere/Land", "W. Europe Standard Time", "CEST"}) {
        SCOPED_TRACE(zone);
        useDocument(newDocument());
        // The name is written in quotes, which allows for the spaces in the second one; the report
        // must give it back without them.
        const ImportReport report = importIcs(event(QByteArray("UID:z\r\nSUMMARY:Where\r\nDTSTART;TZID=\"") + zone +
                                                    "\":20080312T080000\r\n"));
        EXPECT_EQ(report.unknownZones, QStringList{zone});
        // 08:00 stays 08:00, with no shift to local time. With neither DTEND nor DURATION the
        // event ends when it starts.
        EXPECT_EQ(events(), QStringList{"single\t0\t200803120800\t200803120800\tWhere\t\t\tz"});
    }
    // CET looks like an abbreviation too, but it is also the name of a zone in the time zone
    // database, so it must not be reported.
    const ImportReport legacyName =
        importIcs(event("UID:c\r\nSUMMARY:Cet\r\nDTSTART;TZID=CET:20080312T080000\r\n"));
    EXPECT_EQ(legacyName.unknownZones, QStringList());
}

// A file whose end was lost keeps the events it completed; those begun after
// them are named by the line they start on, and the alerts name the file as
// it is called. One that completed none is refused as damaged: it was there
// and was read.
TEST_F(ICalendarImportTest, AFileCutShortKeepsItsCompleteEvents)
{
    const QByteArray whole = calendarText(IcsCases.at(0).components + IcsCases.at(7).components);
    // Cuts just before the END:VEVENT that follows UID:t, so the first event is complete and the
    // second has all its properties but no end.
    const QByteArray cut = whole.left(whole.indexOf("END:VEVENT", whole.indexOf("UID:t")));
    // Calls the controller directly, because the test needs a file name of its own to look for in
    // the alert.
    const ImportReport report = importHub->systemCalendarImportController().importFromFiles(
        {writeFile(QStringLiteral("cut.ics"), cut)}, ImportedEventWriter::Existing::Copied);
    EXPECT_EQ(events(), IcsCases.at(0).events);
    EXPECT_EQ(report.invalidLines, QList<int>{10});
    ASSERT_FALSE(answers.alerts().isEmpty());
    EXPECT_TRUE(answers.alerts().last().contains(QStringLiteral("cut.ics"))) << answers.alerts().last().toStdString();

    // Cuts again, before the first END:VEVENT that is left, so that no event in the file is
    // complete.
    const ImportReport nothing = importHub->systemCalendarImportController().importFromFiles(
        {writeFile(QStringLiteral("begun.ics"), cut.left(cut.indexOf("END:VEVENT")))}, ImportedEventWriter::Existing::Copied);
    // Has to stop the test on failure, since the next line reads the refusal.
    ASSERT_TRUE(nothing.refusal.has_value());
    EXPECT_EQ(nothing.refusal->code, DocumentErrorCode::EventFileDamaged);
    const QString refused = answers.alerts().last();
    EXPECT_TRUE(refused.contains(QStringLiteral("begun.ics"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(ovString(QStringLiteral("EventFileDamagedErrorReason")))) << refused.toStdString();
    // The advice for a file that could not be read would mislead here: this one was opened and
    // read, and only its content is incomplete.
    EXPECT_FALSE(refused.contains(ovString(QStringLiteral("EventFileUnreadableErrorRecovery")))) << refused.toStdString();
}

// What came in other than it was written is told at the end of the import;
// a file that came in as written tells nothing.
TEST_F(ICalendarImportTest, EventsThatCameInAnotherFormAreTold)
{
    const struct
    {
        const char *name;
        QByteArray components;
        // Words the alert has to contain; empty where the import must show no alert at all.
        QString told;
    } cases[] = {
        {"an hourly series as copies",
         event("UID:h\r\nSUMMARY:Pill\r\nDTSTART:20080501T080000\r\nRRULE:FREQ=HOURLY;INTERVAL=4;COUNT=3\r\n"),
         ovString(ImportExpandedOneSeriesMsg)},
        {"an unknown zone", event("UID:z\r\nSUMMARY:Where\r\nDTSTART;TZID=Nowhere/Land:20080312T080000\r\n"),
         QStringLiteral("not known, so their times were kept as written: Nowhere/Land.")},
        {"a plain event", event("UID:p\r\nSUMMARY:Plain\r\nDTSTART;VALUE=DATE:20080312\r\n"), {}},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        useDocument(newDocument());
        // The alerts of earlier passes are still in the list, so only those added after this count
        // belong to this row.
        const qsizetype before = answers.alerts().size();
        importIcs(example.components);
        const QStringList alerts = answers.alerts().mid(before);
        if (example.told.isEmpty()) {
            EXPECT_EQ(alerts, QStringList());
            continue;
        }
        // Whatever changed form is gathered in a single alert, not one for each event; first()
        // below also relies on there being one.
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("Some events of “calendar.ics” were imported in another form.")))
            << alerts.first().toStdString();
        EXPECT_TRUE(alerts.first().contains(example.told)) << alerts.first().toStdString();
    }
}

TEST_F(ICalendarImportTest, UpdatingFindsEventsByUidAndCopyingAddsThem)
{
    // Brings in two records, the series s1 with its changed occurrence and the single event a.
    // This is why the second import counts 2 updated: the detached walk belongs to its series and
    // is not counted by itself.
    importIcs(DailySeries + IcsCases.at(0).components);
    const QStringList first = events();
    const ImportReport updated = importIcs(DailySeries + IcsCases.at(0).components, ImportedEventWriter::Existing::Updated);
    EXPECT_EQ(updated.updated, 2);
    EXPECT_EQ(updated.created, 0);
    // The full list is compared, so an update that doubled the detached occurrence or lost an
    // exception date would show even though the counters were right.
    EXPECT_EQ(events(), first);

    // Without the last argument importIcs copies. The copy keeps the UID as well, so its line
    // equals the first one's and count() finds 2.
    const ImportReport copied = importIcs(IcsCases.at(0).components);
    EXPECT_EQ(copied.created, 1);
    EXPECT_EQ(events().count(IcsCases.at(0).events.first()), 2);
}

TEST_F(ICalendarImportTest, AnImportIsOneNamedUndoStep)
{
    // The turn of the event loop is ended before the undo stack is emptied, so that nothing
    // registered during set-up is mistaken for part of the import's step.
    EventLoopTurn::finish();
    document->undoManager()->removeAllActions();
    // Handed over as a function, so that the state can be dumped again at later moments and
    // compared with the text taken before the import.
    const auto snapshot = [this] { return dump().toStdString(); };
    const std::string before = snapshot();
    // The series brings a rule, exceptions and a detached occurrence, the other row a plain event:
    // all of it has to share one step.
    importIcs(DailySeries + IcsCases.at(7).components);
    expectOneUndoStep(*document->undoManager(), snapshot, before, "ImportEventsActionName");
}

TEST_F(ICalendarImportTest, OversizedOrCrowdedFilesAreRefusedWhole)
{
    QByteArray crowded;
    // The <= makes 100,001 components, one more than the round number. They are empty because the
    // refusal must come from how many there are, not from what they hold.
    for (int index = 0; index <= 100000; ++index)
        crowded += "BEGIN:VEVENT\nEND:VEVENT\n";
    const ImportReport many = importIcs(crowded);
    EXPECT_TRUE(many.refusal.has_value());

    QFile large(path(QStringLiteral("large.ics")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    large.write(calendarText(IcsCases.at(0).components));
    // Growing the file fills it with zero bytes after a valid calendar, up to 65 MiB or 68,157,440
    // bytes. The event at its beginning could be read, so an empty calendar at the end shows that
    // the file was refused whole.
    ASSERT_TRUE(large.resize(65 * 1024 * 1024));
    large.close();
    const ImportReport big = importHub->systemCalendarImportController().importFromFiles(
        {path(QStringLiteral("large.ics"))}, ImportedEventWriter::Existing::Copied);
    EXPECT_TRUE(big.refusal.has_value());
    // Covers both refusals, since the two imports went into the same document.
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(ICalendarImportTest, AFolderIsReadWholeBeforeAnythingChanges)
{
    // The folder has to exist before the files are written into it.
    QDir(path({})).mkdir(QStringLiteral("calendars"));
    writeFile(QStringLiteral("calendars/a.ics"), calendarText(IcsCases.at(0).components));
    // The broken file stands beside a good one. If events were made file by file, May day could
    // already be in the calendar when this one is refused.
    writeFile(QStringLiteral("calendars/b.ics"), "not a calendar");
    const ImportReport refused = importHub->systemCalendarImportController().importFromFiles(
        {path(QStringLiteral("calendars"))}, ImportedEventWriter::Existing::Copied);
    EXPECT_TRUE(refused.refusal.has_value());
    EXPECT_TRUE(events().isEmpty());

    // Replaces the broken file, so the same folder now holds two good ones. The 2 created below
    // are one event from each.
    writeFile(QStringLiteral("calendars/b.ics"), calendarText(IcsCases.at(7).components));
    const ImportReport read = importHub->systemCalendarImportController().importFromFiles(
        {path(QStringLiteral("calendars"))}, ImportedEventWriter::Existing::Copied);
    EXPECT_EQ(read.created, 2);
}

namespace {

// A rule and the start of its series, both in iCalendar notation. The same start goes into the
// query to dateutil and into DTSTART, so both sides walk from the same point.
struct RuleFrom
{
    const char *rule;
    const char *start;
};

// The instants python3-dateutil gives each series in 2008, as many as one
// series may give, the first `digits` of yyyyMMddhhmm of each (8 for the
// day); none where it cannot be asked.
std::optional<QList<QStringList>> dateutilIn2008(const QList<RuleFrom> &series, int digits)
{
    // Each query runs from the series' own start to the end of 2008, so the answer may also hold
    // instants from earlier years; these are dropped below.
    QList<InstantsQuery> queries;
    for (const RuleFrom &one : series)
        queries.append({QString::fromLatin1(one.start), QString::fromLatin1(one.rule), QStringLiteral("20081231T235959"),
                        100000});
    const std::optional<QList<InstantsElsewhere>> found = ruleInstantsElsewhere(queries);
    if (!found)
        return std::nullopt;
    QList<QStringList> in2008;
    for (const InstantsElsewhere &each : *found) {
        QStringList instants;
        // Instants are written year first, so a text prefix picks the year. The limit counts only
        // the instants kept, which matches a reader that makes copies only within the calendar.
        // 20080102T031500 becomes 200801020315 with 12 digits and 20080102 with 8.
        for (const QString &instant : each.instants)
            if (instant.startsWith(u"2008") && instants.size() < ICalendarReader::MostCopies)
                instants.append(QString(instant).remove(u'T').left(digits));
        in2008.append(instants);
    }
    return in2008;
}

} // namespace

// Rules of every kind come in on the days python3-dateutil gives them.
TEST_F(ICalendarImportTest, ExpandedRulesAgreeWithDateutil)
{
    // The two fortnightly TU,SU rules differ only in the first day of the week, and that changes
    // the days. From Tuesday 5 August, weeks beginning on Monday give the 5th, 10th, 19th and
    // 24th; weeks beginning on Sunday give the 5th, 17th, 19th and 31st.
    const QList<RuleFrom> rules = {
        {"FREQ=DAILY;COUNT=10", "20080902"},
        {"FREQ=DAILY;UNTIL=20081224", "20080101"},
        {"FREQ=DAILY;INTERVAL=10;COUNT=5", "20080902"},
        {"FREQ=WEEKLY;COUNT=10", "20080902"},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR;COUNT=12", "20080901"},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;COUNT=8", "20080805"},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=SU;COUNT=8", "20080805"},
        {"FREQ=MONTHLY;BYDAY=1FR;COUNT=10", "20080905"},
        {"FREQ=MONTHLY;BYDAY=-1SU", "20080127"},
        {"FREQ=MONTHLY;BYMONTHDAY=-3", "20080129"},
        {"FREQ=MONTHLY;BYDAY=TU;BYSETPOS=3", "20080115"},
        {"FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO", "20080512"},
        {"FREQ=YEARLY;BYWEEKNO=1,52;BYDAY=TH", "20080103"},
        {"FREQ=YEARLY;BYYEARDAY=1,100,200", "20080101"},
        {"FREQ=YEARLY;BYMONTH=1,2,3;BYDAY=TH", "20080103"},
    };
    // Eight digits keep the day alone, which is all that an all-day series has.
    const std::optional<QList<QStringList>> expected = dateutilIn2008(rules, 8);
    if (!expected)
        GTEST_SKIP() << DateutilMissing;
    for (qsizetype index = 0; index < rules.size(); ++index) {
        const RuleFrom &rule = rules.at(index);
        SCOPED_TRACE(rule.rule);
        useDocument(newDocument());
        importIcs(event(QByteArray("UID:x\r\nSUMMARY:X\r\nDTSTART;VALUE=DATE:") + rule.start + "\r\nRRULE:" + rule.rule +
                        "\r\n"));
        // Compares the days on which the calendar shows the event, not the stored events, so the
        // check is the same whether a rule was kept as a series or turned into copies.
        QStringList days;
        for (const QString &line :
             EventDump::days(calendar(), CalendarDate(2008, 1, 1), CalendarDate(2008, 12, 31)).split(u'\n', Qt::SkipEmptyParts))
            days.append(line.section(u'\t', 0, 0));
        EXPECT_EQ(days, expected->at(index));
    }
}

// A series the model cannot hold, begun long before the calendar, is walked
// from near the calendar's start: its copies fall where the walk from the
// series' own start puts them, as python3-dateutil has it (libical's own
// walk starts a rule faster than daily again at each hour it lists).
TEST_F(ICalendarImportTest, CopiesOfASeriesBegunLongBeforeAgreeWithDateutil)
{
    // An interval has to be counted from the series' own start, not from the start of the
    // calendar. The first rule begins on 1 June 2007 at 10:15; 733 steps of 7 hours, or 5,131
    // hours, lead to 05:15 on 1 January 2008, and that is its first copy. Counting afresh from
    // midnight would shift every copy after it.
    const QList<RuleFrom> rules = {
        {"FREQ=HOURLY;INTERVAL=7", "20070601T101500"},
        {"FREQ=HOURLY;INTERVAL=5;BYDAY=MO", "20070601T101500"},
        {"FREQ=MINUTELY;INTERVAL=7;BYMONTHDAY=1", "20071101T000000"},
        {"FREQ=MINUTELY;INTERVAL=13;BYHOUR=9", "20071225T235900"},
        {"FREQ=DAILY;INTERVAL=3;BYHOUR=9,17", "19990101T000000"},
    };
    // Twelve digits reach down to the minute, the form in which events() writes the start of a
    // timed event.
    const std::optional<QList<QStringList>> expected = dateutilIn2008(rules, 12);
    if (!expected)
        GTEST_SKIP() << DateutilMissing;
    for (qsizetype index = 0; index < rules.size(); ++index) {
        const RuleFrom &rule = rules.at(index);
        SCOPED_TRACE(rule.rule);
        useDocument(newDocument());
        importIcs(event(QByteArray("UID:x\r\nSUMMARY:X\r\nDTSTART:") + rule.start + "\r\nRRULE:" + rule.rule + "\r\n"));
        QStringList starts;
        // Field 2, counted from 0, is the start; each copy is an event with a line of its own.
        for (const QString &line : events())
            starts.append(line.section(u'\t', 2, 2));
        // Two empty lists would agree as well, so a rule without any instant in 2008 must not pass
        // for a match.
        ASSERT_FALSE(expected->at(index).isEmpty());
        EXPECT_EQ(starts, expected->at(index));
    }
}

TEST_F(ICalendarImportTest, TheHubCommandsAskForFilesAndEndTheImportWhateverHappens)
{
    const QString calendarFile = writeFile(QStringLiteral("trip.ics"), calendarText(IcsCases.at(7).components));
    ScriptedPrompter prompter;
    // Answers are given out in the order they are queued: nullopt stands for a panel that was
    // dismissed, and the two that follow pick the same file.
    prompter.answerOpenPanelForFiles(std::nullopt);
    prompter.answerOpenPanelForFiles(QStringList{calendarFile});
    prompter.answerOpenPanelForFiles(QStringList{calendarFile});
    const ScopedPrompter scripted(prompter);

    importHub->importCalendarFiles();
    // A dismissed panel must end the import too; otherwise the hub would still count as importing
    // when the next command comes.
    EXPECT_FALSE(importHub->importing());
    EXPECT_TRUE(events().isEmpty());
    importHub->importCalendarFiles();
    // Again: the command updates what it made before.
    importHub->importCalendarFiles();
    EXPECT_FALSE(importHub->importing());
    // The list still holds the event once after two imports of it.
    EXPECT_EQ(events(), IcsCases.at(7).events);
    EXPECT_EQ(prompter.unansweredCount(), 0);
}

namespace {

// A daily series from 1 April 2008 with one changed occurrence a day.
ImportedEvent seriesChangedEveryDay(int days)
{
    ImportedEvent record;
    record.title = QStringLiteral("Walk");
    record.start = CalendarDate(2008, 4, 1, 7, 0);
    record.end = CalendarDate(2008, 4, 1, 8, 0);
    RecurrenceRule rule;
    rule.setFrequency(DailyFreq);
    // The count equals the number of changes, so the series has no occurrence left unchanged.
    rule.setCount(days);
    record.rule = std::make_shared<const RecurrenceRule>(rule);
    for (int day = 0; day < days; ++day) {
        const CalendarDate original = record.start.dateByAddingDays(day);
        // The original start finds the occurrence in the series; the new times are one and two
        // hours after it, so the walk of 07:00 to 08:00 becomes one of 08:00 to 09:00.
        record.detached.append({original, original.dateByAddingSeconds(3600), original.dateByAddingSeconds(7200),
                                QStringLiteral("Late walk")});
    }
    return record;
}

} // namespace

// Each changed occurrence once catalogued the series with every one made
// before it: the catalogue is built as often for a week as for months, and
// Cancel is heard within the one record.
TEST_F(ICalendarImportTest, ChangedOccurrencesOfOneSeriesAreCataloguedOnceAndCancelStopsThem)
{
    // Filled on the first pass and compared on the second. The test does not fix how many builds
    // there are, only that 200 changes need no more than 8 do.
    std::optional<int> builds;
    for (const int days : {8, 200}) {
        SCOPED_TRACE(days);
        useDocument(newDocument());
        EventImportSession session(*document);
        ImportedEventWriter writer(session, calendar(), ImportedEventWriter::Existing::Copied);
        ImportReport report;
        // Writes the record straight through the writer, without text or reader, so that only the
        // making of occurrences is measured.
        writer.write(seriesChangedEveryDay(days), report);
        ASSERT_EQ(report.created, 1);
        const auto *master = dynamic_cast<CalendarEvent *>(calendar().internal_calendarEvents().constFirst());
        EXPECT_EQ(master->internal_detachedEvents().size(), days);
        if (builds) {
            EXPECT_EQ(master->catalogueBuilds(), *builds);
        }
        builds = master->catalogueBuilds();
    }

    useDocument(newDocument());
    int asked = 0;
    EventImportSession session(*document);
    // The last argument is asked whether to go on, and false means stop.
    ImportedEventWriter writer(session, calendar(), ImportedEventWriter::Existing::Copied, [&asked] {
        ++asked;
        return false;
    });
    ImportReport report;
    writer.write(seriesChangedEveryDay(200), report);
    const auto *master = dynamic_cast<CalendarEvent *>(calendar().internal_calendarEvents().constFirst());
    // Having been told to stop, the writer must not ask again.
    EXPECT_EQ(asked, 1);
    // The record alone has 200 changes, so fewer of them shows that the writer stopped inside it
    // and not merely before the next record.
    EXPECT_LT(master->internal_detachedEvents().size(), 200);
}

// Changed occurrences on most days of a series, its first among them: each
// day becomes an exception, stored once with the rest, and keeps no
// occurrence of the series; undo and redo take all of it back and again.
TEST_F(ICalendarImportTest, ChangedOccurrencesTakeTheirDaysOutOfTheSeriesInOneUndoStep)
{
    const CalendarDate first(2008, 4, 1);
    // Of the 120 days every fifth stays as it is, which makes 24. 3 April is taken out by EXDATE
    // and the other 95 are changed, so the series ends with 96 exceptions and 95 detached events.
    const int days = 120;
    QByteArray components = event("UID:s\r\nSUMMARY:Walk\r\nDTSTART:20080401T070000\r\nDTEND:20080401T080000\r\n"
                                  "RRULE:FREQ=DAILY;COUNT=" + QByteArray::number(days) + "\r\nEXDATE:20080403T070000\r\n");
    // Starts with the day from EXDATE, although 1 and 2 April are added after it; this is why the
    // list is sorted before it is compared.
    QList<CalendarDate> exceptions{first.dateByAddingDays(2)};
    QStringList walks;
    for (int index = 0; index < days; ++index) {
        const CalendarDate day = first.dateByAddingDays(index);
        const QByteArray date = day.descriptionDateOnly().toLatin1();
        if (index % 5 == 4)
            walks.append(day.descriptionDateOnly() + QStringLiteral("\tWalk"));
        // Unchanged days need no component, and index 2 is 3 April, which the EXDATE above already
        // removes.
        if (index % 5 == 4 || index == 2)
            continue;
        exceptions.append(day);
        components += event("UID:s\r\nRECURRENCE-ID:" + date + "T070000\r\nSUMMARY:Late walk\r\nDTSTART:" + date +
                            "T090000\r\nDTEND:" + date + "T100000\r\n");
    }
    std::sort(exceptions.begin(), exceptions.end());
    EventLoopTurn::finish();
    document->undoManager()->removeAllActions();
    // One day past the last occurrence, which is at index 119.
    const CalendarDate last = first.dateByAddingDays(days);
    // Includes the days shown as well as the stored events, so undo and redo must also bring back
    // what the calendar displays.
    const auto snapshot = [&] { return (dump() + EventDump::days(calendar(), first, last)).toStdString(); };
    const std::string before = snapshot();

    importIcs(components);
    const auto *master = dynamic_cast<CalendarEvent *>(calendar().internal_calendarEvents().constFirst());
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->internal_detachedEvents().size(), exceptions.size() - 1);
    // Equal lists mean that the exceptions are stored in order and that no day is in them twice.
    EXPECT_EQ(master->recurrence()->exceptiondates(), exceptions);
    // The series' own event stands for its first day, and 1 April is among the changed ones, so
    // that event must not be shown.
    EXPECT_FALSE(master->shouldDisplay());
    QStringList walked;
    for (const QString &line : EventDump::days(calendar(), first, last).split(u'\n', Qt::SkipEmptyParts)) {
        // The tab before the title and the capital W keep out the lines of "Late walk".
        if (line.contains(QStringLiteral("\tWalk")))
            walked.append(line);
    }
    EXPECT_EQ(walked, walks) << "the series keeps only its unchanged days";
    expectOneUndoStep(*document->undoManager(), snapshot, before, "ImportEventsActionName");
}

// A series whose copies are more than an import brings in, or whose search
// would not end, comes in cut short and says so with the copies it gave.
TEST_F(ICalendarImportTest, SeriesBeyondTheLimitsAreCutShortAndTold)
{
    const struct
    {
        const char *name;
        QByteArray dates;
        // Copies expected within 2008. Where the start lies in that year it counts as one even if
        // the rule never matches. The 29 February series starts in 2007, so it has only the 24
        // copies from 00:30 to 23:30 of that day.
        int copies;
        // True where the reader gave up before the end. The hourly search for 30 February finds
        // nothing either, but it gets through the whole year, so it is complete and not cut.
        bool cut;
    } cases[] = {
        {"every minute, after 5,000 copies", "DTSTART:20080101T000000\r\nRRULE:FREQ=MINUTELY\r\n", 5000, true},
        {"every second from 1900", "DTSTART:19000101T000000\r\nRRULE:FREQ=SECONDLY\r\n", 5000, true},
        {"every second from 1900, counted from there",
         "DTSTART:19000101T000000\r\nRRULE:FREQ=SECONDLY;COUNT=2000000000\r\n", 0, true},
        // The start is the first occurrence, whatever the rule gives.
        {"every minute of 30 February", "DTSTART:20080101T000000\r\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\n", 1,
         true},
        {"every second of the 366th day of January",
         "DTSTART:20080101T000000\r\nRRULE:FREQ=SECONDLY;BYYEARDAY=366;BYMONTH=1\r\n", 1, true},
        {"every hour of 30 February, looked for over the calendar's year",
         "DTSTART:20080101T000000\r\nRRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30\r\n", 1, false},
        {"every hour of 29 February", "DTSTART:20070101T003000\r\nRRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=29\r\n", 24,
         false},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        useDocument(newDocument());
        const qsizetype alertsBefore = answers.alerts().size();
        const ImportReport report = importIcs(event("UID:x\r\nSUMMARY:X\r\n" + example.dates));
        EXPECT_EQ(events().size(), example.copies);
        // Holds even for the series that gave no copies: it was handled as one to expand.
        EXPECT_EQ(report.expandedSeries, 1);
        // Named by the line the event starts on.
        const QList<CutSeries> cut{{4, example.copies}};
        EXPECT_EQ(report.cutSeries, example.cut ? cut : QList<CutSeries>());
        if (!example.cut)
            continue;
        // A series that gave no copies has a message of its own, since a sentence that counts
        // copies would not fit it.
        const QString told =
            example.copies > 0
                ? ImportTexts::counted(ImportCutSeriesOneCopyItem, ImportCutSeriesItem, example.copies,
                                       {4, ImportTexts::number(example.copies)})
                : stringWithFormat(ovString(ImportUncopiedOneSeriesMsg), {1, 4});
        ASSERT_EQ(answers.alerts().size(), alertsBefore + 1);
        EXPECT_TRUE(answers.alerts().last().contains(told)) << answers.alerts().last().toStdString();
    }
}

TEST_F(ICalendarImportTest, TheSourcesOfOneImportShareItsCopies)
{
    const QByteArray minutely = calendarText(
        event("UID:m\r\nSUMMARY:M\r\nDTSTART:20080101T000000\r\nRRULE:FREQ=MINUTELY;COUNT=20\r\n"));
    // One budget is handed to both reads, as it is for several sources in one import. The same
    // text stands for both sources, so only what is left of the budget can make their results
    // differ.
    ExpansionBudget budget;
    // Leaves 30 copies. The first read takes its full 20, and the second gets the remaining 10 of
    // its 20 and is reported as cut.
    budget.spendCopies(ExpansionBudget::MostCopies - 30);
    const CalendarDate first(2008, 1, 1);
    const CalendarDate last(2008, 12, 31);
    const ImportedCalendar whole = ICalendarReader::read(minutely, first, last, budget);
    const ImportedCalendar cut = ICalendarReader::read(minutely, first, last, budget);
    EXPECT_EQ(whole.events.size(), 20);
    EXPECT_TRUE(whole.cutSeries.isEmpty());
    EXPECT_EQ(cut.events.size(), 10);
    EXPECT_EQ(cut.cutSeries, (QList<CutSeries>{{4, 10}}));
}

TEST_F(ICalendarImportTest, CancelWhileReadingStopsTheReader)
{
    // Walked and copied up to what one import makes: a while of work.
    QByteArray busy;
    // Each of the 2,000 series repeats every second without an end, so there is still plenty to
    // read when the cancel arrives.
    for (int index = 0; index < 2000; ++index)
        busy += event(QByteArray("UID:n") + QByteArray::number(index) +
                      "\r\nDTSTART:20080101T000000\r\nRRULE:FREQ=SECONDLY\r\n");
    ScriptedPrompter prompter;
    // Has to be set before the import starts, since importIcs returns only once the import is
    // over.
    prompter.cancelNextProgressAfter(1);
    const ScopedPrompter scripted(prompter);
    // Counted before the import, so that a reader still at work afterwards shows up as an extra
    // thread.
    const qsizetype threadsBefore = processThreads();
    const ImportReport report = importIcs(busy);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(processThreadsOnceDownTo(threadsBefore), threadsBefore) << "the reading went on after the import ended";
    EXPECT_TRUE(events().isEmpty());
    // Whoever cancelled knows it already, so no alert may follow, not even about the series that
    // were cut short.
    EXPECT_TRUE(prompter.alerts().empty());
}

// Changed occurrences outside the calendar's months are left out and counted,
// as single events outside it are; those inside, moved from outside or not,
// come in.
TEST_F(ICalendarImportTest, ChangedOccurrencesOutsideTheCalendarsMonthsAreLeftOutAndCounted)
{
    // Takes the day the occurrence had in the series and the day it was moved to; only the second
    // decides whether it lies within the calendar.
    const auto changed = [](const QByteArray &original, const QByteArray &moved) {
        return event("UID:w\r\nRECURRENCE-ID;VALUE=DATE:" + original + "\r\nSUMMARY:Late walk\r\nDTSTART;VALUE=DATE:" +
                     moved + "\r\n");
    };
    // Moves to 6 December 2007 and 6 January 2009 fall outside 2008 and make the count of 2. The
    // one from 5 to 6 March stays, and so does the one from 31 December to 2 January, though its
    // original day is outside. The series itself began in 2007 and still comes in, because it
    // reaches into the calendar.
    const ImportReport report =
        importIcs(event("UID:w\r\nSUMMARY:Walk\r\nDTSTART;VALUE=DATE:20071201\r\nRRULE:FREQ=DAILY\r\n") +
                  changed("20071205", "20071206") + changed("20090105", "20090106") + changed("20080305", "20080306") +
                  changed("20071231", "20080102"));
    EXPECT_EQ(report.created, 1);
    EXPECT_EQ(report.outside, 2);
    const auto *master = dynamic_cast<CalendarEvent *>(calendar().internal_calendarEvents().constFirst());
    ASSERT_NE(master, nullptr);
    QStringList detached;
    for (const Event *occurrence : master->internal_detachedEvents())
        detached.append(occurrence->startDate().descriptionDateOnly());
    // Sorted so that the check does not depend on the order in which the series keeps its detached
    // events.
    detached.sort();
    EXPECT_EQ(detached, (QStringList{"20080102", "20080306"}));
    ASSERT_FALSE(answers.alerts().isEmpty());
    EXPECT_TRUE(answers.alerts().last().startsWith(ovString(ImportedEventsWereBeforeCalendarStartTitle)));
}
