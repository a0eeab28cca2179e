#include "CalendarImportFixture.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/import/ImportReport.h"
#include "exchange/import/ImportTexts.h"
#include "exchange/import/ImportedTitle.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QStringEncoder>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>

#include <unistd.h>

namespace {

// Calendars written as mail clients, calendar services and phones write
// them, in a calendar over 2026 (or the year a case names).
class ICalendarReadingTest : public CalendarImportFixture
{
protected:
    ICalendarReadingTest() { useDocument(newDocument(CalendarDate(2026, 1, 1), 12)); }

    ImportReport importFile(const QString &name, const QByteArray &text)
    {
        const ImportReport report = importHub->systemCalendarImportController().importFromFiles(
            {writeFile(name, text)}, ImportedEventWriter::Existing::Copied);
        EventLoopTurn::finish();
        return report;
    }

    QString lastAlert() const { return answers.alerts().isEmpty() ? QString() : answers.alerts().last(); }
};

struct OccurrencesCase
{
    const char *name;
    QByteArray components;
    QStringList events;
    int year = 2026;
};

} // namespace

// The occurrences of a series are the union of what each rule and each
// added date (a period with its own end among them) gives; a changed
// occurrence replaces the one at the instant it names, in whatever zone or
// form it is written.
TEST_F(ICalendarReadingTest, EveryOccurrenceOfTheRulesAndAddedDatesComesIn)
{
    const QList<OccurrencesCase> cases{
        {"two rules",
         icsEvent("UID:two\r\nSUMMARY:Team\r\nDTSTART;VALUE=DATE:20260302\r\nRRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3\r\n"
                "RRULE:FREQ=WEEKLY;BYDAY=FR;COUNT=3\r\n"),
         {"single\t1\t20260302\t20260302\tTeam\t\t\ttwo/20260302", "single\t1\t20260306\t20260306\tTeam\t\t\ttwo/20260306",
          "single\t1\t20260309\t20260309\tTeam\t\t\ttwo/20260309", "single\t1\t20260313\t20260313\tTeam\t\t\ttwo/20260313",
          "single\t1\t20260316\t20260316\tTeam\t\t\ttwo/20260316", "single\t1\t20260320\t20260320\tTeam\t\t\ttwo/20260320"}},
        {"added periods, one with an end and one with a duration",
         icsEvent("UID:per\r\nSUMMARY:Watch\r\nDTSTART:19970301T090000Z\r\nDTEND:19970301T100000Z\r\n"
                "RDATE;VALUE=PERIOD:19970101T180000Z/19970102T070000Z,19970901T180000Z/PT5H30M\r\n"),
         {"single\t0\t199701011900\t199701020800\tWatch\t\t\tper/19970101T180000Z",
          "single\t0\t199703011000\t199703011100\tWatch\t\t\tper/19970301T090000Z",
          "single\t0\t199709012000\t199709020130\tWatch\t\t\tper/19970901T180000Z"},
         1997},
        {"a change named in UTC of a series with an added date",
         icsEvent("UID:ny\r\nSUMMARY:Call\r\nDTSTART;TZID=America/New_York:20260302T100000\r\n"
                "DTEND;TZID=America/New_York:20260302T110000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
                "RDATE;TZID=America/New_York:20260312T100000\r\n") +
             icsEvent("UID:ny\r\nRECURRENCE-ID:20260312T140000Z\r\nSUMMARY:Call moved\r\n"
                    "DTSTART;TZID=America/New_York:20260313T120000\r\nDTEND;TZID=America/New_York:20260313T130000\r\n"),
         {"single\t0\t202603021600\t202603021700\tCall\t\t\tny/20260302T100000",
          "single\t0\t202603091500\t202603091600\tCall\t\t\tny/20260309T100000",
          "single\t0\t202603131700\t202603131800\tCall moved\t\t\tny/20260312T100000",
          "single\t0\t202603161500\t202603161600\tCall\t\t\tny/20260316T100000"}},
    };
    for (const OccurrencesCase &example : cases) {
        SCOPED_TRACE(example.name);
        useDocument(newDocument(CalendarDate(example.year, 1, 1), 12));
        importIcs(example.components);
        EXPECT_EQ(events(), example.events);
    }
}

namespace {

struct DamageCase
{
    const char *name;
    QByteArray event;
    bool comesIn;
    // Where the file has the event: its BEGIN line.
    QList<int> skipped;
    QList<int> withoutRepeat;
};

const QByteArray Dentist = "UID:d\r\nSUMMARY:Dentist\r\nDTSTART;VALUE=DATE:20260302\r\n";

} // namespace

// What the import needs of an event is its start, and its end or duration
// where given: damage elsewhere leaves it as it is, a rule that cannot be
// read leaves it alone on its start, named in the alert.
TEST_F(ICalendarReadingTest, OnlyAnUnreadableStartOrEndMakesAnEventInvalid)
{
    const DamageCase cases[] = {
        {"a malformed stamp", Dentist + "DTSTAMP:19970324T1200Z\r\n", true},
        {"a structured location broken across lines",
         Dentist + "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-TITLE=Home:geo:52.5,13.4\r\nX-APPLE-RADIUS=49.91307024846\r\n",
         true},
        {"a link to a later version", Dentist + "LINK;LINKREL=latest-version;VALUE=URI:https://example.com/d\r\n", true},
        {"a line written with = for :", Dentist + "SUMMARY=testevent\r\n", true},
        {"an alarm that cannot be read", Dentist + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:soon\r\nEND:VALARM\r\n",
         true},
        {"an escaped rule", Dentist + "RRULE:FREQ=DAILY\\;COUNT=10\r\n", true, {}, {4}},
        {"an unknown frequency", Dentist + "RRULE:FREQ=FORTNIGHTLY;COUNT=3\r\n", true, {}, {4}},
        {"an unreadable end", Dentist + "DTEND;VALUE=DATE:2026030\r\n", false, {4}},
        {"an unreadable duration", Dentist + "DURATION:P1X\r\n", false, {4}},
        {"an unreadable start", "UID:d\r\nSUMMARY:Dentist\r\nDTSTART:2026030\r\n", false, {4}},
        {"a start at hour 25", "UID:d\r\nSUMMARY:Dentist\r\nDTSTART:20260302T250000\r\n", false, {4}},
        {"a series starting at minute 99",
         "UID:d\r\nSUMMARY:Dentist\r\nDTSTART:20260302T109900\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n", false, {4}},
        {"an end at hour 25", "UID:d\r\nSUMMARY:Dentist\r\nDTSTART:20260302T100000\r\nDTEND:20260302T250000\r\n",
         false, {4}},
        {"a duration of a billion weeks back", Dentist + "DURATION:-P999999999W\r\n", false, {4}},
        {"a duration of a billion weeks", Dentist + "DURATION:P999999999W\r\n", false, {4}},
        {"a repeat ending in the year 0", Dentist + "RRULE:FREQ=DAILY;UNTIL=00000101\r\n", true, {}, {4}},
        {"a date left out at hour 25", Dentist + "RRULE:FREQ=DAILY;COUNT=2\r\nEXDATE:20260303T250000\r\n", true, {},
         {4}},
    };
    for (const DamageCase &example : cases) {
        SCOPED_TRACE(example.name);
        useDocument(newDocument(CalendarDate(2026, 1, 1), 12));
        const ImportReport report = importIcs(icsEvent(example.event));
        EXPECT_EQ(events(), example.comesIn ? QStringList{"single\t1\t20260302\t20260302\tDentist\t\t\td"} : QStringList());
        EXPECT_EQ(report.invalidLines, example.skipped);
        EXPECT_EQ(report.droppedRuleLines, example.withoutRepeat);
        if (!example.withoutRepeat.isEmpty()) {
            EXPECT_TRUE(lastAlert().contains(stringWithFormat(ovString(ImportDroppedRulesMsg), {QStringLiteral("4")})))
                << lastAlert().toStdString();
        }
    }
}

// A single event sent by mail has no calendar around it; a file that holds
// no calendar data is told so, not that it could not be read.
TEST_F(ICalendarReadingTest, EventsWithoutACalendarAroundThemComeIn)
{
    const QByteArray bare =
        "BEGIN:VTIMEZONE\r\nTZID:Far\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0900\r\n"
        "TZOFFSETTO:+0900\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
        icsEvent("UID:mail\r\nSUMMARY:Lunch\r\nDTSTART;TZID=Far:20260310T120000\r\nDTEND;TZID=Far:20260310T130000\r\n") +
        icsEvent("UID:walk\r\nSUMMARY:Walk\r\nDTSTART;TZID=Far:20260401T070000\r\nRRULE:FREQ=DAILY;COUNT=2\r\n") +
        icsEvent("UID:day\r\nSUMMARY:Fair\r\nDTSTART;VALUE=DATE:20260601\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
               "TRIGGER:-PT15M\r\nEND:VALARM\r\n");
    const ImportReport read = importFile(QStringLiteral("invitation.ics"), bare);
    EXPECT_FALSE(read.refusal.has_value());
    EXPECT_EQ(events(), (QStringList{"single\t0\t202603100400\t202603100500\tLunch\t\t\tmail",
                                     "series\t0\t202604010000\t202604010000\tWalk\tRRULE:FREQ=DAILY;COUNT=2;WKST=MO\t\twalk",
                                     "single\t1\t20260601\t20260601\tFair\t\t\tday"}));

    for (const QByteArray &text : {QByteArray("Shopping list\nmilk\n"), QByteArray("BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n")}) {
        SCOPED_TRACE(text.toStdString());
        const ImportReport refused = importFile(QStringLiteral("notes.ics"), text);
        ASSERT_TRUE(refused.refusal.has_value());
        EXPECT_EQ(refused.refusal->localizedFailureReason, ovString(QStringLiteral("NoCalendarDataErrorReason")));
        EXPECT_FALSE(lastAlert().contains(ovString(QStringLiteral("EventFileUnreadableErrorRecovery"))));
    }
}

// The third component of this file starts on its 14th line. A calendar file
// has events, not rows.
TEST_F(ICalendarReadingTest, SkippedComponentsAreNamedByTheLineTheyStartOn)
{
    const QByteArray components =
        icsEvent("UID:a\r\nSUMMARY:Talk\r\nDESCRIPTION:A description long enough to be folded by the\r\n  writer\r\n"
               "DTSTART;VALUE=DATE:20260302\r\n") +
        icsEvent("DTSTART;VALUE=DATE:20260303\r\n") + icsEvent("UID:c\r\nSUMMARY:Broken\r\nDTSTART:notadate\r\n");
    const ImportReport report = importIcs(components);
    EXPECT_EQ(report.invalidLines, QList<int>{14});
    EXPECT_TRUE(lastAlert().contains(stringWithFormat(ovString(ImportInvalidEventsMsg), {QStringLiteral("14")})))
        << lastAlert().toStdString();
    EXPECT_FALSE(lastAlert().contains(stringWithFormat(ovString(ImportInvalidRowsMsg), {QStringLiteral("14")})));
}

namespace {

struct DroppedLineCase
{
    const char *name;
    QByteArray line;
};

} // namespace

// A line libical cannot be given, a NUL in it or more parameters than any
// program writes, is left out and named; the rest of the text, and of its
// event, comes in.
TEST_F(ICalendarReadingTest, LinesThatCannotBeReadAreLeftOutNamedAndTheRestIsRead)
{
    QByteArray parameters = "X-MANY";
    for (int parameter = 0; parameter < 500; ++parameter)
        parameters += ";P" + QByteArray::number(parameter) + "=v";
    const DroppedLineCase cases[] = {
        {"a NUL in a title", QByteArray("SUMMARY:Dent\0ist", 16)},
        {"a NUL on a line of its own", QByteArray("\0", 1)},
        {"five hundred parameters", parameters + ":value"},
    };
    for (const DroppedLineCase &example : cases) {
        SCOPED_TRACE(example.name);
        useDocument(newDocument(CalendarDate(2026, 1, 1), 12));
        const ImportReport report =
            importIcs(icsEvent("UID:a\r\nSUMMARY:Before\r\nDTSTART;VALUE=DATE:20260302\r\n") +
                      icsEvent("UID:b\r\nDTSTART;VALUE=DATE:20260303\r\n" + example.line + "\r\n") +
                      icsEvent("UID:c\r\nSUMMARY:After\r\nDTSTART;VALUE=DATE:20260304\r\n"));
        EXPECT_EQ(events(), (QStringList{"single\t1\t20260302\t20260302\tBefore\t\t\ta",
                                         "single\t1\t20260303\t20260303\t\t\t\tb",
                                         "single\t1\t20260304\t20260304\tAfter\t\t\tc"}));
        EXPECT_EQ(report.droppedLines, QList<int>{12});
        EXPECT_TRUE(lastAlert().contains(stringWithFormat(ovString(ImportDroppedLinesMsg), {QStringLiteral("12")})))
            << lastAlert().toStdString();
    }
}

namespace {

struct VersionCase
{
    const char *name;
    QByteArray components;
    QStringList events;
    // The copies left out for a later version, by their BEGIN line.
    QList<int> replaced;
};

QByteArray lunch(const QByteArray &version, const QByteArray &day)
{
    return icsEvent("UID:lunch\r\n" + version + "SUMMARY:Lunch " + day + "\r\nDTSTART;VALUE=DATE:202603" + day + "\r\n");
}

} // namespace

// Copies of one event (one UID, one occurrence) stand as RFC 5546 has it:
// the higher sequence, then the later stamp; copies those do not tell apart
// all come in, and a copy left out is told as replaced, never as unreadable.
TEST_F(ICalendarReadingTest, AnEventGivenAgainStandsInItsLaterVersion)
{
    const QByteArray weekly = icsEvent("UID:team\r\nSEQUENCE:0\r\nSUMMARY:Team\r\nDTSTART;VALUE=DATE:20260302\r\n"
                                       "RRULE:FREQ=WEEKLY;COUNT=3\r\n");
    const QByteArray moved = icsEvent("UID:team\r\nSEQUENCE:4\r\nRECURRENCE-ID;VALUE=DATE:20260309\r\n"
                                      "SUMMARY:Team moved\r\nDTSTART;VALUE=DATE:20260310\r\n");
    const QList<VersionCase> cases{
        {"an invitation, then its update", lunch("SEQUENCE:0\r\n", "10") + lunch("SEQUENCE:1\r\n", "11"),
         {"single\t1\t20260311\t20260311\tLunch 11\t\t\tlunch"}, {4}},
        {"the update first", lunch("SEQUENCE:1\r\n", "11") + lunch("SEQUENCE:0\r\n", "10"),
         {"single\t1\t20260311\t20260311\tLunch 11\t\t\tlunch"}, {10}},
        {"one sequence, the later stamp",
         lunch("DTSTAMP:20260101T100000Z\r\n", "10") + lunch("DTSTAMP:20260105T100000Z\r\n", "11"),
         {"single\t1\t20260311\t20260311\tLunch 11\t\t\tlunch"}, {4}},
        {"episodes a feed gives one UID",
         lunch("DTSTAMP:20260101T100000Z\r\n", "10") + lunch("DTSTAMP:20260101T100000Z\r\n", "11") + lunch("", "12"),
         {"single\t1\t20260310\t20260310\tLunch 10\t\t\tlunch", "single\t1\t20260311\t20260311\tLunch 11\t\t\tlunch#2",
          "single\t1\t20260312\t20260312\tLunch 12\t\t\tlunch#3"},
         {}},
        {"a changed occurrence of a higher sequence than its series", weekly + moved,
         {"series\t1\t20260302\t20260302\tTeam\tRRULE:FREQ=WEEKLY;COUNT=3;WKST=MO\tEXDATE:20260309\tteam",
          "detached\t1\t20260310\t20260310\tTeam moved\t\t\t"},
         {}},
        {"a changed occurrence given again", weekly + moved +
             icsEvent("UID:team\r\nSEQUENCE:5\r\nRECURRENCE-ID;VALUE=DATE:20260309\r\nSUMMARY:Team moved again\r\n"
                      "DTSTART;VALUE=DATE:20260311\r\n"),
         {"series\t1\t20260302\t20260302\tTeam\tRRULE:FREQ=WEEKLY;COUNT=3;WKST=MO\tEXDATE:20260309\tteam",
          "detached\t1\t20260311\t20260311\tTeam moved again\t\t\t"},
         {11}},
    };
    for (const VersionCase &example : cases) {
        SCOPED_TRACE(example.name);
        useDocument(newDocument(CalendarDate(2026, 1, 1), 12));
        const ImportReport report = importIcs(example.components);
        EXPECT_EQ(events(), example.events);
        EXPECT_EQ(report.replacedLines, example.replaced);
        EXPECT_TRUE(report.invalidLines.isEmpty());
        if (!example.replaced.isEmpty()) {
            EXPECT_TRUE(lastAlert().contains(
                stringWithFormat(ovString(ImportReplacedEventsMsg), {ImportTexts::namedNumbers(example.replaced)})))
                << lastAlert().toStdString();
        }
    }
}

// A title longer than any page shows (a description of megabytes) is cut at
// the import, and told.
TEST_F(ICalendarReadingTest, ATitleLongerThanAnyPageShowsIsCutAndTold)
{
    const ImportReport report = importIcs(
        icsEvent("UID:t\r\nDTSTART;VALUE=DATE:20260302\r\nSUMMARY:" + QByteArray(1024 * 1024, 'x') + "\r\n"));
    ASSERT_EQ(events().size(), 1);
    EXPECT_EQ(events().constFirst().section(u'\t', 4, 4), QString(ImportedTitle::Longest, u'x'));
    EXPECT_EQ(report.cutTitleLines, QList<int>{4});
    EXPECT_TRUE(lastAlert().contains(stringWithFormat(
        ovString(ImportCutTitlesMsg), {ImportTexts::number(ImportedTitle::Longest), QStringLiteral("4")})))
        << lastAlert().left(400).toStdString();
}

namespace {

// What is written to the error output while `work` runs.
QByteArray errorOutputOf(const std::function<void()> &work)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    dup2(kept, STDERR_FILENO);
    close(kept);
    file.seek(0);
    return file.readAll();
}

QByteArray encoded(const QByteArray &utf8, QStringConverter::Encoding encoding, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(QString::fromUtf8(utf8));
}

} // namespace

// Text in UTF-16 or UTF-32, with a byte order mark or without, and UTF-8
// behind one, is read as the calendar it holds.
TEST_F(ICalendarReadingTest, TextInAnyUnicodeFormIsReadAsTheCalendarItHolds)
{
    const QByteArray text = calendarText(icsEvent("UID:u\r\nSUMMARY:Fête\r\nDTSTART;VALUE=DATE:20260105\r\n"));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } forms[] = {
        {"UTF-8 behind a mark", "\xEF\xBB\xBF" + text},
        {"UTF-16, little end first, marked", encoded(text, QStringConverter::Utf16LE, true)},
        {"UTF-16, big end first, unmarked", encoded(text, QStringConverter::Utf16BE, false)},
        {"UTF-32, marked", encoded(text, QStringConverter::Utf32BE, true)},
        {"UTF-32, little end first, unmarked", encoded(text, QStringConverter::Utf32LE, false)},
    };
    for (const auto &form : forms) {
        SCOPED_TRACE(form.name);
        useDocument(newDocument(CalendarDate(2026, 1, 1), 12));
        const ImportReport report = importFile(QStringLiteral("unicode.ics"), form.bytes);
        EXPECT_FALSE(report.refusal);
        EXPECT_EQ(report.created, 1);
        EXPECT_TRUE(report.droppedLines.isEmpty());
        EXPECT_EQ(events(), QStringList{"single\t1\t20260105\t20260105\tFête\t\t\tu"});
    }
}

// What libical would tell on the error output, line by line (a million
// times for a million ENDs of nothing begun), stays out of it: the lines
// are left out and told in the import's alert.
TEST_F(ICalendarReadingTest, EndsOfNothingBegunAreToldInTheAlertNotOnTheErrorOutput)
{
    const QByteArray text = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n" + QByteArray("END:VEVENT\r\n").repeated(1000000) +
                            calendarText(icsEvent("UID:e\r\nSUMMARY:After\r\nDTSTART;VALUE=DATE:20260105\r\n"));
    ImportReport report;
    const QByteArray told = errorOutputOf([&] { report = importFile(QStringLiteral("ends.ics"), text); });
    EXPECT_FALSE(told.contains("END before BEGIN")) << told.left(200).toStdString();
    EXPECT_EQ(report.created, 1);
    ASSERT_EQ(report.droppedLines.size(), 1000000);
    EXPECT_EQ(report.droppedLines.first(), 3);
    EXPECT_TRUE(lastAlert().contains(
        stringWithFormat(ovString(ImportDroppedLinesMsg), {ImportTexts::namedNumbers(report.droppedLines)})));
}

// An end written before its start, or a duration below nothing, makes an
// event that ends as it starts, and the import says so; a zone left out for
// the work reading it takes is told as such, not as a zone not known.
TEST_F(ICalendarReadingTest, EndsBeforeStartsAndZonesTooCostlyToReadAreTold)
{
    const QByteArray costly = "BEGIN:VTIMEZONE\r\nTZID:Hourly\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700101T000000\r\n"
                              "RRULE:FREQ=HOURLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n"
                              "END:VTIMEZONE\r\n";
    const ImportReport report = importFile(
        QStringLiteral("backwards.ics"),
        calendarText(costly +
                     icsEvent("UID:b\r\nSUMMARY:Backwards\r\nDTSTART:20260105T100000\r\nDTEND:20260105T090000\r\n") +
                     icsEvent("UID:n\r\nSUMMARY:Negative\r\nDTSTART:20260106T100000\r\nDURATION:-PT1H\r\n") +
                     icsEvent("UID:d\r\nSUMMARY:Day\r\nDTSTART;VALUE=DATE:20260108\r\nDTEND;VALUE=DATE:20260107\r\n") +
                     icsEvent("UID:z\r\nSUMMARY:Zoned\r\nDTSTART;TZID=Hourly:20260109T100000\r\n")));
    EXPECT_EQ(report.created, 4);
    EXPECT_EQ(report.endBeforeStartLines, (QList<int>{13, 19, 25}));
    EXPECT_EQ(report.costlyZones, QStringList{"Hourly"});
    EXPECT_TRUE(report.unknownZones.isEmpty());
    EXPECT_EQ(events(), (QStringList{"single\t0\t202601051000\t202601051000\tBackwards\t\t\tb",
                                     "single\t0\t202601061000\t202601061000\tNegative\t\t\tn",
                                     "single\t1\t20260108\t20260108\tDay\t\t\td",
                                     "single\t0\t202601091000\t202601091000\tZoned\t\t\tz"}));
    EXPECT_TRUE(
        lastAlert().contains(stringWithFormat(ovString(ImportEndsBeforeStartsMsg), {QStringLiteral("13, 19, 25")})))
        << lastAlert().toStdString();
    EXPECT_TRUE(lastAlert().contains(stringWithFormat(ovString(ImportCostlyZonesMsg), {QStringLiteral("Hourly")})));
}
