#include "CalendarImportFixture.h"

#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/HolidayCategory.h"
#include "exchange/calendars/ICalendarLineReader.h"
#include "exchange/calendars/ICalendarReader.h"
#include "exchange/import/ImportReport.h"
#include "exchange/import/ImportTexts.h"
#include "support/BoundedRun.h"
#include "support/CalendarDatePrinting.h"

#include <QDate>
#include <QRandomGenerator>

namespace {

using namespace std::chrono_literals;

// Each read runs on a worker of its own with a limit on its processor time:
// one that would take minutes fails its test instead of hanging the suite.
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
// time is read through it: it is not used, its times are kept as written,
// and it is told as a zone too costly to read, not as one not known.
TEST_F(ICalendarBoundsTest, AZoneWhoseRulesCannotBeReadThroughIsNotUsedForItsCost)
{
    for (const char *daylight : {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", "FREQ=MINUTELY", "FREQ=SECONDLY",
                                 "FREQ=HOURLY", "FREQ=DAILY", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30"}) {
        SCOPED_TRACE(daylight);
        const BoundedRun<ImportedCalendar> run = boundedRead(zonedCalendar(daylight));
        ASSERT_TRUE(run.result()) << "still reading after 15 s of processor time";
        ASSERT_EQ(run.result()->events.size(), 1);
        EXPECT_EQ(run.result()->events.first().start, CalendarDate(2008, 1, 1, 9, 0));
        EXPECT_EQ(run.result()->costlyZones, QStringList{"N"});
        EXPECT_TRUE(run.result()->unknownZones.isEmpty());
    }

    const BoundedRun<ImportedCalendar> usable = boundedRead(zonedCalendar("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"));
    ASSERT_TRUE(usable.result());
    EXPECT_EQ(usable.result()->events.first().start, CalendarDate(2008, 1, 1, 6, 0));
    EXPECT_TRUE(usable.result()->unknownZones.isEmpty());
    EXPECT_TRUE(usable.result()->costlyZones.isEmpty());

    const BoundedRun<ImportedCalendar> many = boundedRead(zonedCalendar("FREQ=HOURLY", 50));
    ASSERT_TRUE(many.result()) << "50 hourly zones still read after 15 s of processor time";
    EXPECT_EQ(many.result()->costlyZones.size(), 50);

    // Monthly parts are allowed, but forty of them from the first years of
    // the era change the offset a million times by now.
    QByteArray parts;
    for (int year = 1; year <= 40; ++year)
        parts += "BEGIN:STANDARD\r\nDTSTART:" + QByteArray::number(year).rightJustified(4, '0') +
                 "0101T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=MONTHLY\r\nEND:STANDARD\r\n";
    const BoundedRun<ImportedCalendar> ancient = boundedRead(calendarText(
        "BEGIN:VTIMEZONE\r\nTZID:M\r\n" + parts + "END:VTIMEZONE\r\n" +
        icsEvent("UID:m\r\nSUMMARY:Meeting\r\nDTSTART;TZID=M:20080101T090000\r\n")));
    ASSERT_TRUE(ancient.result()) << "a zone of forty monthly parts still read after 15 s of processor time";
    EXPECT_EQ(ancient.result()->costlyZones, QStringList{"M"});
}

namespace {

// `zones` zones "Z0"... whose one part repeats from the year 1 by four
// yearly rules (2,040 years of them each), four hours ahead, each with an
// event at 9:00.
QByteArray ancientZones(int zones)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n";
    for (int zone = 0; zone < zones; ++zone) {
        const QByteArray name = "Z" + QByteArray::number(zone);
        text += "BEGIN:VTIMEZONE\r\nTZID:" + name + "\r\nBEGIN:STANDARD\r\nDTSTART:00010101T000000\r\n";
        for (int month = 1; month <= 4; ++month)
            text += "RRULE:FREQ=YEARLY;BYMONTH=" + QByteArray::number(month) + ";BYDAY=-1SU\r\n";
        text += "TZOFFSETFROM:+0400\r\nTZOFFSETTO:+0400\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
                icsEvent("UID:" + name + "\r\nDTSTART;TZID=" + name + ":20080301T090000\r\n");
    }
    return text + "END:VCALENDAR\r\n";
}

} // namespace

// Zones whose parts repeat from the first years of the era are read from
// shortly before the years the file names, each yearly rule's changes
// counted, not walked; the changes of all the zones of a file are bounded
// together, and the zones past the bound are not used.
TEST_F(ICalendarBoundsTest, ZonesAreBoundedTogetherAndReadFromShortlyBeforeTheirYears)
{
    const BoundedRun<ImportedCalendar> hundred = boundedRead(ancientZones(100));
    ASSERT_TRUE(hundred.result()) << "a hundred zones still read after 15 s of processor time";
    ASSERT_EQ(hundred.result()->events.size(), 100);
    EXPECT_TRUE(hundred.result()->unknownZones.isEmpty());
    for (const ImportedEvent &event : hundred.result()->events)
        EXPECT_EQ(event.start, CalendarDate(2008, 3, 1, 6, 0)) << event.syncIdentifier.toStdString();

    const BoundedRun<ImportedCalendar> thousand = boundedRead(ancientZones(1000));
    ASSERT_TRUE(thousand.result()) << "a thousand zones still read after 15 s of processor time";
    EXPECT_LT(thousand.peakHeapGrowth(), size_t(100) << 20);
    EXPECT_TRUE(thousand.result()->unknownZones.isEmpty());
    const QStringList unknown = thousand.result()->costlyZones;
    EXPECT_FALSE(unknown.isEmpty()) << "the zones of a file are not bounded together";
    EXPECT_LT(unknown.size(), 1000);
    for (const ImportedEvent &event : thousand.result()->events)
        EXPECT_EQ(event.start, unknown.contains(event.syncIdentifier) ? CalendarDate(2008, 3, 1, 9, 0)
                                                                      : CalendarDate(2008, 3, 1, 6, 0))
            << event.syncIdentifier.toStdString();
}

// A zone whose summer rules are written from 1601, as one mail program
// writes them, reads summer and winter times right in the years its events
// name, those before the calendar's included.
TEST_F(ICalendarBoundsTest, AZoneWrittenFrom1601ReadsTheYearsItsEventsName)
{
    const ScopedTimeZone utc("UTC");
    const QByteArray zone =
        "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\nBEGIN:STANDARD\r\nDTSTART:16010101T030000\r\n"
        "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
        "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
        "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    const auto at = [](const QByteArray &uid, const QByteArray &start) {
        return icsEvent("UID:" + uid + "\r\nDTSTART;TZID=W. Europe Standard Time:" + start + "\r\n");
    };
    const BoundedRun<ImportedCalendar> run = boundedRead(calendarText(
        zone + at("summer90", "19900704T120000") + at("winter08", "20080110T120000") + at("summer08", "20080704T120000")));
    ASSERT_TRUE(run.result());
    const QList<ImportedEvent> &events = run.result()->events;
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events.at(0).start, CalendarDate(1990, 7, 4, 10, 0));
    EXPECT_EQ(events.at(1).start, CalendarDate(2008, 1, 10, 11, 0));
    EXPECT_EQ(events.at(2).start, CalendarDate(2008, 7, 4, 10, 0));
}

// Each line's name is looked up in the names met, by its hash: a file of
// a hundred thousand distinct X- names took minutes, their search one by
// one.
TEST_F(ICalendarBoundsTest, DistinctPropertyNamesAreReadInLinearTime)
{
    QByteArray names;
    for (int name = 0; name < 200000; ++name)
        names += "X-N" + QByteArray::number(name) + ":v\r\n";
    const BoundedRun<ImportedCalendar> run =
        boundedRead(calendarText(icsEvent("UID:x\r\nSUMMARY:Names\r\nDTSTART;VALUE=DATE:20080101\r\n" + names)));
    ASSERT_TRUE(run.result()) << "200,000 names still read after 15 s of processor time";
    ASSERT_EQ(run.result()->events.size(), 1);
    EXPECT_EQ(run.result()->events.first().title, QStringLiteral("Names"));
}

// libical reads each parameter of a line against those before it: a line
// of half a million took minutes. It is left out, named, and the rest read.
TEST_F(ICalendarBoundsTest, ALineOfMoreParametersThanAnyProgramWritesIsLeftOut)
{
    const BoundedRun<ImportedCalendar> run = boundedRead(
        calendarText(icsEvent("UID:p\r\nSUMMARY:Many\r\nDTSTART;VALUE=DATE:20080101\r\nX-P" +
                              QByteArray(";A=b").repeated(500000) + ":v\r\n") +
                     icsEvent("UID:q\r\nSUMMARY:After\r\nDTSTART;VALUE=DATE:20080102\r\n")));
    ASSERT_TRUE(run.result()) << "half a million parameters still read after 15 s of processor time";
    EXPECT_EQ(run.result()->droppedLines, QList<int>{8});
    EXPECT_EQ(run.result()->events.size(), 2);
}

// Holiday lists are calendar files read the same way.
TEST_F(ICalendarBoundsTest, AHolidayListWithSuchAZoneIsReadToo)
{
    const QString list = writeFile(QStringLiteral("Hostile.ics"), zonedCalendar("FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30"));
    const BoundedRun<QList<ImportedEvent>> run(ReadLimit, [list] {
        ExpansionBudget budget;
        return HolidayCategory::readHolidays(list, CalendarDate(2008, 1, 1), CalendarDate(2008, 12, 31), budget);
    });
    ASSERT_TRUE(run.result()) << "still reading after 15 s of processor time";
    EXPECT_EQ(run.result()->size(), 1);
}

// libical's own line reader searched the rest of the text for the end of
// each 80-byte piece of a line: a 16 MB line took over a minute.
TEST_F(ICalendarBoundsTest, LongLinesAndLongListsAreReadInBoundedWork)
{
    const qsizetype titleSize = 16 * 1024 * 1024;
    const BoundedRun<ImportedCalendar> summary = boundedRead(calendarText(
        icsEvent("UID:s\r\nDTSTART;VALUE=DATE:20080101\r\nSUMMARY:" + QByteArray(titleSize, 'x') + "\r\n")));
    ASSERT_TRUE(summary.result()) << "a 16 MB summary still read after 15 s of processor time";
    ASSERT_EQ(summary.result()->events.size(), 1);
    EXPECT_EQ(summary.result()->events.first().title.size(), titleSize);

    // A million dates a series leaves out, on one line and a line each: the
    // first the import lists are kept, the rest left out and their lines
    // told, read through in bounded work where libical's million
    // properties took seconds and half a gigabyte.
    const int written = 1000000;
    QByteArrayList dates;
    for (QDate day(1008, 1, 1); dates.size() < written; day = day.addDays(1))
        dates.append(day.toString(u"yyyyMMdd").toLatin1());
    const QByteArray series = "UID:x\r\nDTSTART;VALUE=DATE:20080101\r\nRRULE:FREQ=DAILY\r\n";
    const struct
    {
        const char *name;
        QByteArray exceptions;
        QList<int> linesTold;
    } lists[] = {
        {"on one line", "EXDATE;VALUE=DATE:" + dates.join(',') + "\r\n", {8}},
        {"a line each", "EXDATE;VALUE=DATE:" + dates.join("\r\nEXDATE;VALUE=DATE:") + "\r\n", {}},
    };
    const qsizetype kept = ICalendarLineReader::MostListedDates;
    for (const auto &list : lists) {
        SCOPED_TRACE(list.name);
        const BoundedRun<ImportedCalendar> exceptions =
            boundedRead(calendarText(icsEvent(series + list.exceptions)), 45s);
        ASSERT_TRUE(exceptions.result()) << "a million dates still read after 45 s of processor time";
        ASSERT_EQ(exceptions.result()->events.size(), 1);
        ASSERT_TRUE(exceptions.result()->events.first().rule);
        const QList<CalendarDate> keptDates = exceptions.result()->events.first().rule->exceptiondates();
        ASSERT_EQ(keptDates.size(), kept);
        EXPECT_EQ(keptDates.last(), CalendarDate(1008, 1, 1).dateByAddingDays(int(kept) - 1));
        const QList<int> &told = exceptions.result()->datesLeftOutLines;
        if (!list.linesTold.isEmpty()) {
            EXPECT_EQ(told, list.linesTold);
        } else {
            // The lines of the dates past the bound, each named.
            ASSERT_EQ(told.size(), written - kept);
            EXPECT_EQ(told.first(), 8 + kept);
            EXPECT_EQ(told.last(), 8 + written - 1);
        }
    }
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
    ASSERT_TRUE(run.result()) << "still reading after 15 s of processor time";
    EXPECT_LT(run.peakHeapGrowth(), size_t(100) * text.size());
}

namespace {

// The processor time a reading of these files may take: a few seconds
// here, with room for a slow machine, far below the minutes they took.
constexpr auto MostProcessorTime = 45s;

QByteArray numbers(int first, int last)
{
    QByteArrayList list;
    for (int number = first; number <= last; ++number)
        list.append(QByteArray::number(number));
    return list.join(',');
}

// `count` series "S0"... starting at `start` (with its parameters), each
// repeating by `rule`.
QByteArray seriesText(int count, const QByteArray &start, const QByteArray &rule)
{
    QByteArray components;
    for (int series = 0; series < count; ++series)
        components += icsEvent("UID:s" + QByteArray::number(series) + "\r\nSUMMARY:S" + QByteArray::number(series) +
                               "\r\nDTSTART" + start + "\r\nRRULE:" + rule + "\r\n");
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n" + components + "END:VCALENDAR\r\n";
}

// A reading of `text` for a calendar from `first` to `last`, and the
// steps it left of the import's.
struct BoundedReading
{
    ImportedCalendar read;
    qint64 stepsLeft = 0;
};



class BoundedWorkTest : public ICalendarBoundsTest
{
protected:
    // A reading of `text` that must end within the processor time; its
    // result is none where it did not.
    static std::optional<BoundedReading> readWithinBounds(const QByteArray &text, const CalendarDate &first,
                                                          const CalendarDate &last)
    {
        const BoundedRun<BoundedReading> run(MostProcessorTime, [text, first, last] {
            ExpansionBudget budget;
            ImportedCalendar read = ICalendarReader::read(text, first, last, budget);
            return BoundedReading{read, budget.stepsLeft()};
        });
        EXPECT_TRUE(run.result()) << "still reading after 45 s of processor time";
        return run.result();
    }

    // `text` read as a holiday list within the same bounds, its series cut
    // as `cut` says.
    void expectTheSameCutAsAHolidayList(const QByteArray &text, const CalendarDate &first, const CalendarDate &last,
                                        const QList<CutSeries> &cut)
    {
        const QString list = writeFile(QStringLiteral("Hostile.ics"), text);
        const BoundedRun<ImportedCalendar> asHolidays(MostProcessorTime, [list, first, last] {
            ExpansionBudget budget;
            return HolidayCategory::readList(list, first, last, budget);
        });
        ASSERT_TRUE(asHolidays.result()) << "as a holiday list, still reading after 45 s of processor time";
        EXPECT_EQ(asHolidays.result()->cutSeries, cut);
    }
};

} // namespace

// Rules whose lists make thousands of instants in each of their periods
// (every second of every day of a year, of a week), begun years before the
// calendar, and a file of two thousand series every second: each file is
// read within the import's steps and seconds of work, its series cut
// short and each named with the copies it gave, as a calendar file and as
// a holiday list.
TEST_F(BoundedWorkTest, RulesThatMakeManyInstantsAPeriodAreCutShortWithinTheImportsSteps)
{
    const QByteArray times = ";BYHOUR=" + numbers(0, 23) + ";BYMINUTE=" + numbers(0, 59) + ";BYSECOND=" + numbers(0, 59);
    // The walks begin near the calendar, in the period before it: a yearly
    // rule's year before it holds more instants than a series' steps, a
    // weekly rule's week and the minutes before it far fewer.
    const struct
    {
        const char *name;
        QByteArray text;
        int series;
        int copies;
    } files[] = {
        {"every second of every day of 1990 on", seriesText(1, ":19900101T000000",
                                                          "FREQ=YEARLY;BYMONTH=" + numbers(1, 12) + ";BYMONTHDAY=" +
                                                              numbers(1, 31) + times),
         1, 0},
        {"every second of every week day of 2007 on",
         seriesText(1, ":20070101T000000", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR,SA,SU" + times), 1,
         ICalendarReader::MostCopies},
        {"twenty lists of 249 year days and positions, every minute",
         seriesText(20, ":19000101T000000", "FREQ=MINUTELY;BYYEARDAY=" + numbers(1, 249) + ";BYSETPOS=" + numbers(1, 249)),
         20, 20 * ICalendarReader::MostCopies},
        {"two thousand series every second", seriesText(2000, ":20080101T090000", "FREQ=SECONDLY"), 2000,
         ExpansionBudget::MostCopies},
    };
    const CalendarDate first(2008, 1, 1);
    const CalendarDate last(2008, 12, 31);
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        const std::optional<BoundedReading> reading = readWithinBounds(file.text, first, last);
        if (!reading)
            continue;
        const ImportedCalendar &read = reading->read;
        EXPECT_EQ(read.cutSeries.size(), file.series) << "each series is cut short and named";
        qsizetype copies = 0;
        for (const CutSeries &series : read.cutSeries)
            copies += series.copies;
        EXPECT_EQ(copies, read.events.size());
        EXPECT_EQ(copies, file.copies);

        expectTheSameCutAsAHolidayList(file.text, first, last, read.cutSeries);
    }
}

// A thousand daily series in a zone of their own, in a calendar of ten
// years: whether each falls on its own days here is told from the two
// zones' offsets, not by walking it, and spends none of the import's steps,
// whether all are at nine or each at a time of its own. Those that fall on
// their own days come in as series; the evening ones, on the next day here
// but for the weeks the two zones change their clocks apart, as copies: a
// walk of their own each, the steps' only use.
TEST_F(BoundedWorkTest, SeriesOfAnotherZoneAreCheckedWithoutTheImportsSteps)
{
    QByteArray eachItsOwnTime;
    for (int series = 0; series < 1000; ++series)
        eachItsOwnTime += icsEvent("UID:t" + QByteArray::number(series) + "\r\nDTSTART;TZID=America/New_York:20080101T" +
                                   QTime(6, 0).addSecs(series * 60).toString(u"HHmm").toLatin1() +
                                   "00\r\nRRULE:FREQ=DAILY\r\n");
    const struct
    {
        const char *name;
        QByteArray text;
        // New York's times from 18:00 to 19:00 are the next day here, but
        // for the weeks in March and autumn when only one zone has summer
        // time.
        int movingDays;
    } files[] = {
        {"all at nine", seriesText(1000, ";TZID=America/New_York:20080101T090000", "FREQ=DAILY"), 0},
        {"each at its own time", calendarText(eachItsOwnTime), 60},
    };
    const CalendarDate first(2008, 1, 1);
    const CalendarDate last(2017, 12, 31);
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        const std::optional<BoundedReading> reading = readWithinBounds(file.text, first, last);
        if (!reading)
            continue;
        const ImportedCalendar &read = reading->read;
        qsizetype kept = 0;
        for (const ImportedEvent &event : read.events)
            kept += event.rule ? 1 : 0;
        EXPECT_EQ(kept, 1000 - file.movingDays);
        EXPECT_EQ(read.expandedSeries, file.movingDays);
        if (file.movingDays == 0)
            EXPECT_EQ(reading->stepsLeft, ExpansionBudget::MostSteps) << "the check took steps";
        expectTheSameCutAsAHolidayList(file.text, first, last, read.cutSeries);
    }
}
