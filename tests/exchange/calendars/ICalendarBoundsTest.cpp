#include "CalendarImportFixture.h"

#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/HolidayCategory.h"
#include "exchange/calendars/ICalendarReader.h"
#include "exchange/import/ImportReport.h"
#include "exchange/import/ImportTexts.h"
#include "support/BoundedRun.h"

#include <QDate>
#include <QRandomGenerator>

namespace {

using namespace std::chrono_literals;

// Each read runs on a worker of its own with a time limit: one that would
// take minutes fails its test instead of hanging the suite.
constexpr auto ReadLimit = 15s;

class ICalendarBoundsTest : public CalendarImportFixture
{
protected:
    static BoundedRun<ImportedCalendar> boundedRead(const QByteArray &text,
                                                    std::chrono::milliseconds limit = ReadLimit)
    {
        return BoundedRun<ImportedCalendar>(limit, [text] {
            ExpansionBudget budget;
            return ICalendarReader::read(text, CalendarDate(2008, 1, 1), CalendarDate(2008, 12, 31), budget);
        });
    }
};

// A zone "N" four hours ahead in winter, whose summer part repeats as
// `daylight` says, and `events` events read through it, each at 9:00.
QByteArray zonedCalendar(const QByteArray &daylight, int zones = 1)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n";
    for (int zone = 0; zone < zones; ++zone) {
        const QByteArray name = zones == 1 ? "N" : "N" + QByteArray::number(zone);
        text += "BEGIN:VTIMEZONE\r\nTZID:" + name +
                "\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700101T000000\r\nRRULE:" + daylight +
                "\r\nTZOFFSETFROM:+0400\r\nTZOFFSETTO:+0500\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\n"
                "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0500\r\n"
                "TZOFFSETTO:+0400\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
                icsEvent("UID:e" + name + "\r\nSUMMARY:Meeting\r\nDTSTART;TZID=" + name + ":20080101T090000\r\n");
    }
    return text + "END:VCALENDAR\r\n";
}

} // namespace

// A zone whose own rule repeats more often than monthly, or never, would
// keep libical expanding it for minutes or without end the first time a
// time is read through it: it is no zone, and its times are kept as written.
TEST_F(ICalendarBoundsTest, AZoneWhoseRulesCannotBeReadThroughIsUnknown)
{
    for (const char *daylight : {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", "FREQ=MINUTELY", "FREQ=SECONDLY",
                                 "FREQ=HOURLY", "FREQ=DAILY", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30"}) {
        SCOPED_TRACE(daylight);
        const BoundedRun<ImportedCalendar> run = boundedRead(zonedCalendar(daylight));
        ASSERT_TRUE(run.result()) << "still reading after 15 s";
        ASSERT_EQ(run.result()->events.size(), 1);
        EXPECT_EQ(run.result()->events.first().start, CalendarDate(2008, 1, 1, 9, 0));
        EXPECT_EQ(run.result()->unknownZones, QStringList{"N"});
    }

    const BoundedRun<ImportedCalendar> usable = boundedRead(zonedCalendar("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"));
    ASSERT_TRUE(usable.result());
    EXPECT_EQ(usable.result()->events.first().start, CalendarDate(2008, 1, 1, 6, 0));
    EXPECT_TRUE(usable.result()->unknownZones.isEmpty());

    const BoundedRun<ImportedCalendar> many = boundedRead(zonedCalendar("FREQ=HOURLY", 50));
    ASSERT_TRUE(many.result()) << "50 hourly zones still read after 15 s";
    EXPECT_EQ(many.result()->unknownZones.size(), 50);

    // Monthly parts are allowed, but forty of them from the first years of
    // the era change the offset a million times by now.
    QByteArray parts;
    for (int year = 1; year <= 40; ++year)
        parts += "BEGIN:STANDARD\r\nDTSTART:" + QByteArray::number(year).rightJustified(4, '0') +
                 "0101T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=MONTHLY\r\nEND:STANDARD\r\n";
    const BoundedRun<ImportedCalendar> ancient = boundedRead(calendarText(
        "BEGIN:VTIMEZONE\r\nTZID:M\r\n" + parts + "END:VTIMEZONE\r\n" +
        icsEvent("UID:m\r\nSUMMARY:Meeting\r\nDTSTART;TZID=M:20080101T090000\r\n")));
    ASSERT_TRUE(ancient.result()) << "a zone of forty monthly parts still read after 15 s";
    EXPECT_EQ(ancient.result()->unknownZones, QStringList{"M"});
}

// Holiday lists are calendar files read the same way.
TEST_F(ICalendarBoundsTest, AHolidayListWithSuchAZoneIsReadToo)
{
    const QString list = writeFile(QStringLiteral("Hostile.ics"), zonedCalendar("FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30"));
    const BoundedRun<QList<ImportedEvent>> run(ReadLimit, [list] {
        ExpansionBudget budget;
        return HolidayCategory::readHolidays(list, CalendarDate(2008, 1, 1), CalendarDate(2008, 12, 31), budget);
    });
    ASSERT_TRUE(run.result()) << "still reading after 15 s";
    EXPECT_EQ(run.result()->size(), 1);
}

// libical's own line reader searched the rest of the text for the end of
// each 80-byte piece of a line: a 16 MB line took over a minute.
TEST_F(ICalendarBoundsTest, LongLinesAreReadInLinearTime)
{
    const qsizetype titleSize = 16 * 1024 * 1024;
    const BoundedRun<ImportedCalendar> summary = boundedRead(calendarText(
        icsEvent("UID:s\r\nDTSTART;VALUE=DATE:20080101\r\nSUMMARY:" + QByteArray(titleSize, 'x') + "\r\n")));
    ASSERT_TRUE(summary.result()) << "a 16 MB summary still read after 15 s";
    ASSERT_EQ(summary.result()->events.size(), 1);
    EXPECT_EQ(summary.result()->events.first().title.size(), titleSize);

    QByteArray dates;
    const int leftOut = 1000000;
    for (QDate day(1008, 1, 1); dates.size() < leftOut * 9; day = day.addDays(1))
        dates += day.toString(u"yyyyMMdd").toLatin1() + ',';
    dates.chop(1);
    // A million dates are a million of libical's properties: seconds of
    // allocation, where the search for line ends took minutes.
    const BoundedRun<ImportedCalendar> exceptions = boundedRead(
        calendarText(icsEvent("UID:x\r\nDTSTART;VALUE=DATE:20080101\r\nRRULE:FREQ=DAILY\r\nEXDATE;VALUE=DATE:" +
                              dates + "\r\n")),
        45s);
    ASSERT_TRUE(exceptions.result()) << "a line of a million dates still read after 45 s";
    ASSERT_EQ(exceptions.result()->events.size(), 1);
    ASSERT_TRUE(exceptions.result()->events.first().rule);
    // libical itself would keep the first 500.
    const QList<CalendarDate> kept = exceptions.result()->events.first().rule->exceptiondates();
    ASSERT_EQ(kept.size(), leftOut);
    EXPECT_EQ(kept.last(), CalendarDate(1008, 1, 1).dateByAddingDays(leftOut - 1));
}

// A file may name a hundred thousand zones: they are looked up in a set,
// and the alert names twenty and counts the rest.
TEST_F(ICalendarBoundsTest, ManyUnknownZonesAreNamedTwentyAndCounted)
{
    QByteArray components;
    for (int zone = 0; zone < 3000; ++zone)
        components += icsEvent("UID:u" + QByteArray::number(zone) + "\r\nSUMMARY:E\r\nDTSTART;TZID=Zone/" +
                               QByteArray::number(zone) + ":20080101T090000\r\n");
    const ImportReport report = importIcs(components);
    EXPECT_EQ(report.unknownZones.size(), 3000);
    ASSERT_FALSE(answers.alerts().isEmpty());
    const QString alert = answers.alerts().last();
    EXPECT_TRUE(alert.contains(QStringLiteral("Zone/19 and %1 more").arg(ImportTexts::number(2980))))
        << alert.left(400).toStdString();
    EXPECT_FALSE(alert.contains(QStringLiteral("Zone/20,")));
}

namespace {

// Text of the kind a fuzzer makes of calendars: a few hundred kilobytes of
// bytes that are no text, long lines of parameters, component openings
// nested without end, a calendar whose zone repeats every second and an
// event read through it, and a component of no name before it all.
QByteArray fuzzedText()
{
    QRandomGenerator random(20260315);
    QByteArray text = "BEGIN:\nX;TZID=:;:\n";
    text += "BEGIN:VCALENDAR\r\nBEGIN:VTIMEZONE\r\nTZID:Z\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700101T000000\r\n"
            "RRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n" +
            icsEvent("UID:z\r\nDTSTART;TZID=Z:20080101T090000\r\n") + "END:VCALENDAR\r\n";
    const QByteArray openings[] = {"BEGIN:", "BEGIN:VEVENT", "BEGIN:VCALENDAR", "BEGIN:VTIMEZONE", "END:X", "BEGIN:X"};
    while (text.size() < 323 * 1024) {
        switch (random.bounded(4)) {
        case 0:
            text += openings[random.bounded(int(std::size(openings)))] + '\n';
            break;
        case 1:
            text += "X;" + QByteArray("TZID=:;").repeated(random.bounded(1, 2000)) + "TZID=E\n";
            break;
        case 2:
            for (int index = random.bounded(1, 4000); index > 0; --index)
                text += char(random.bounded(0x80, 0x100));
            text += '\n';
            break;
        default:
            text += "RESOURCES;MEMBER=" + QByteArray("\x89,").repeated(random.bounded(1, 3000)) + '\n';
            break;
        }
    }
    return text;
}

} // namespace

// Refused or read, in 100 MB a megabyte of text; the limit on the read's
// time is some fifty times what it takes.
TEST_F(ICalendarBoundsTest, AFuzzedFileIsReadInBoundedTimeAndMemory)
{
    const QByteArray text = fuzzedText();
    const BoundedRun<ImportedCalendar> run = boundedRead(text);
    ASSERT_TRUE(run.result()) << "still reading after 15 s";
    EXPECT_LT(run.peakHeapGrowth(), size_t(100) * text.size());
}
