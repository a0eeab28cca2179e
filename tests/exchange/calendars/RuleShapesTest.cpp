#include "CalendarImportFixture.h"
#include "RuleInstantsElsewhere.h"

#include "exchange/calendars/HolidayCategory.h"
#include "exchange/calendars/HolidayImportController.h"
#include "model/Event.h"

namespace {

// A series' start, written as a calendar file writes it (a date, or a time
// without a zone), and its rule.
struct Shape
{
    const char *start;
    const char *rule;
};

// The shapes of rules that became copies on other days than the standard's,
// and their neighbours: BYSETPOS among a period's instants, times included,
// in every frequency; lists whose enclosing part is missing (month days in
// no month, week days in no month, times in days the start's); negative
// month days in every frequency. Neighbours without times come in as the
// model's own series, one of each kind as dates.
const Shape Shapes[] = {
    // BYSETPOS with times.
    {"20080101T090000", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=9,17;BYSETPOS=-1;COUNT=6"},
    {"20080101T090000", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=9,17;BYSETPOS=1,-1"},
    {"20080101T090000", "FREQ=MONTHLY;BYMONTHDAY=1,15;BYMINUTE=5,10;BYSETPOS=3"},
    {"20080101T090000", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
    {"20080101T090000", "FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=31;BYHOUR=0,23;BYMINUTE=0,59;BYSECOND=0,59;BYSETPOS=-1"},
    {"20080101T090000", "FREQ=YEARLY;BYMONTH=3,9;BYDAY=SU;BYHOUR=10;BYMINUTE=0,30;BYSETPOS=2,-2"},
    {"20080101T090000", "FREQ=WEEKLY;BYDAY=MO,FR;BYHOUR=8,12,18;BYSETPOS=2,-2"},
    {"20080101T090000", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;BYHOUR=9;BYMINUTE=0,15,30;BYSETPOS=-1;WKST=SU"},
    {"20080101T090000", "FREQ=DAILY;BYHOUR=9,12,15;BYMINUTE=0,30;BYSETPOS=1,-1;COUNT=20"},
    {"20080101T090000", "FREQ=HOURLY;INTERVAL=6;BYMINUTE=0,20,40;BYSETPOS=2;COUNT=30"},
    {"20080101", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
    // A list without its enclosing part.
    {"20080101T090000", "FREQ=YEARLY;BYMONTHDAY=1;BYHOUR=9,17"},
    {"20080101T090000", "FREQ=YEARLY;BYMONTHDAY=1"},
    {"20080101T090000", "FREQ=YEARLY;BYDAY=MO;BYHOUR=9;COUNT=10"},
    {"20080101T090000", "FREQ=YEARLY;BYDAY=-1FR;BYMINUTE=30"},
    {"20080101T090000", "FREQ=YEARLY;BYWEEKNO=20;BYHOUR=9,18"},
    {"20080101T090000", "FREQ=YEARLY;BYYEARDAY=1,100,-1;BYHOUR=6"},
    {"20080101T090000", "FREQ=YEARLY;BYMONTH=2,8;BYHOUR=7"},
    {"20080101T090000", "FREQ=YEARLY;BYMONTH=2,8"},
    {"20080101T090000", "FREQ=MONTHLY;BYDAY=FR;BYHOUR=12"},
    {"20080101T090000", "FREQ=MONTHLY;BYMONTH=3,6;BYMINUTE=15"},
    {"20080101T090000", "FREQ=WEEKLY;BYMONTH=5;BYHOUR=9"},
    {"20080101T090000", "FREQ=DAILY;BYMONTH=2;BYMINUTE=0,30"},
    // Negative month days, every frequency.
    {"20080101T090000", "FREQ=DAILY;BYMONTHDAY=-1;BYHOUR=9"},
    {"20080101T090000", "FREQ=DAILY;BYMONTHDAY=-1"},
    {"20080101", "FREQ=DAILY;BYMONTHDAY=-1"},
    {"20080101T090000", "FREQ=HOURLY;BYMONTHDAY=-1;BYHOUR=9,21"},
    {"20080101T090000", "FREQ=MINUTELY;INTERVAL=30;BYMONTHDAY=-1;BYHOUR=12"},
    {"20080101T090000", "FREQ=SECONDLY;INTERVAL=3600;BYMONTHDAY=-2;BYHOUR=6,18"},
    {"20080101T090000", "FREQ=MONTHLY;BYMONTHDAY=-1,-15;BYHOUR=8"},
    {"20080101T090000", "FREQ=MONTHLY;BYMONTHDAY=-31"},
    {"20080101T090000", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1;BYHOUR=10"},
    {"20080101T090000", "FREQ=YEARLY;BYMONTHDAY=-1"},
};

// How one file gave a series: the instants the window shows for it, and
// whether its rule was refused and named.
struct Came
{
    QStringList instants;
    bool refused = false;
};

bool isDate(const Shape &shape)
{
    return !QByteArray(shape.start).contains('T');
}

// What the model holds of a rule: daily and slower, without times of day.
bool modelHolds(const QString &rule)
{
    return !rule.contains(QLatin1String("FREQ=HOURLY")) && !rule.contains(QLatin1String("FREQ=MINUTELY")) &&
           !rule.contains(QLatin1String("FREQ=SECONDLY")) && !rule.contains(QLatin1String("BYHOUR")) &&
           !rule.contains(QLatin1String("BYMINUTE")) && !rule.contains(QLatin1String("BYSECOND"));
}

class RuleShapesTest : public CalendarImportFixture
{
protected:
    static QByteArray series(const Shape &shape)
    {
        return icsEvent(QByteArray("UID:s\r\nSUMMARY:Shape\r\nDTSTART") + (isDate(shape) ? ";VALUE=DATE:" : ":") +
                        shape.start + "\r\nRRULE:" + shape.rule + "\r\n");
    }

    Came throughCalendarFile(const Shape &shape)
    {
        useDocument(newDocument());
        const ImportReport report = importIcs(series(shape));
        return {shownInstants(), !report.droppedRuleLines.isEmpty()};
    }

    // Every holiday of the list ticked; one a day, as the holiday import
    // makes them.
    Came throughHolidayList(const Shape &shape)
    {
        useDocument(newDocument());
        HolidayCategory list(writeFile(QStringLiteral("Shapes.ics"), calendarText(series(shape))));
        HolidayCategory::selectHolidays(list.holidays(calendar()), HolidayTicks::All, calendar());
        const ImportReport report = importHub->holidayImportController().importHolidays(list);
        EventLoopTurn::finish();
        return {shownInstants(), !report.droppedRuleLines.isEmpty()};
    }

    Came throughEventText(const Shape &shape)
    {
        useDocument(newDocument());
        const QByteArray start = isDate(shape) ? QByteArray(shape.start) : QByteArray(shape.start).replace('T', ' ').left(13);
        const ImportReport report =
            importText("#ALLDAY_DATEFORMAT=yyyyMMdd\r\n#TIMED_DATEFORMAT=yyyyMMdd HHmm\r\nShape\t" +
                       QByteArray(isDate(shape) ? "1" : "0") + "\t" + start + "\t" + start + "\tRRULE:" + shape.rule +
                       "\r\n");
        return {shownInstants(), report.droppedRuleLines == QList<int>{3}};
    }

    // The start of each event the window shows in 2008, on its first day;
    // an event holds its times to the minute.
    QStringList shownInstants()
    {
        QStringList instants;
        for (CalendarDate day(2008, 1, 1); day <= CalendarDate(2008, 12, 31); day = day.dateByAddingOneDay()) {
            const DayEvents shown = calendar().eventsForDate(day);
            for (const QList<Event *> *list : {&shown.allDayEvents, &shown.timedEvents})
                for (const Event *event : *list) {
                    const CalendarDate start = event->startDateAndTime();
                    if (start.beginningOfDay() != day)
                        continue;
                    instants.append(event->allDay() ? start.descriptionDateOnly()
                                                    : QString::asprintf("%04d%02d%02dT%02d%02d", start.yearOfCommonEra(),
                                                                        start.monthOfYear(), start.dayOfMonth(),
                                                                        start.hourOfDay(), start.minuteOfHour()));
                }
        }
        return instants;
    }
};

// Instants to the minute, as events hold them.
QStringList toTheMinute(const QStringList &instants)
{
    QStringList minutes;
    for (const QString &instant : instants)
        minutes.append(instant.left(13));
    return minutes;
}

QStringList daysOf(const QStringList &instants)
{
    QStringList days;
    for (const QString &instant : instants)
        if (days.isEmpty() || days.last() != instant.left(8))
            days.append(instant.left(8));
    return days;
}

} // namespace

// Each shape comes in on the instants python3-dateutil gives it, day by day
// and time by time, through a calendar file and as the window shows it;
// through a holiday list on the same days (one holiday a day); through an
// event text file on the same instants where an event's rule holds it, and
// refused and named where it repeats at times of the day an event's rule
// does not hold.
TEST_F(RuleShapesTest, EachShapeComesOnTheInstantsDateutilGivesThroughEveryFile)
{
    QList<InstantsQuery> queries;
    for (const Shape &shape : Shapes)
        queries.append({QString::fromLatin1(shape.start), QString::fromLatin1(shape.rule), QStringLiteral("20081231T235959")});
    const std::optional<QList<InstantsElsewhere>> expected = ruleInstantsElsewhere(queries);
    if (!expected)
        GTEST_SKIP() << DateutilMissing;
    for (qsizetype index = 0; index < queries.size(); ++index) {
        const Shape &shape = Shapes[index];
        SCOPED_TRACE(std::string(shape.start) + " " + shape.rule);
        const QStringList &given = expected->at(index).instants;
        ASSERT_FALSE(given.isEmpty());
        ASSERT_NE(given.last(), QLatin1String("more"));
        const QStringList instants = toTheMinute(given);

        const Came fromCalendarFile = throughCalendarFile(shape);
        EXPECT_FALSE(fromCalendarFile.refused);
        EXPECT_EQ(fromCalendarFile.instants, instants);

        const Came fromHolidayList = throughHolidayList(shape);
        EXPECT_FALSE(fromHolidayList.refused);
        EXPECT_EQ(daysOf(fromHolidayList.instants), daysOf(instants));

        const Came fromEventText = throughEventText(shape);
        if (modelHolds(QString::fromLatin1(shape.rule))) {
            EXPECT_FALSE(fromEventText.refused);
            EXPECT_EQ(fromEventText.instants, instants);
        } else {
            EXPECT_TRUE(fromEventText.refused);
            EXPECT_EQ(fromEventText.instants, instants.mid(0, 1)) << "the event comes in alone, on its start";
        }
    }
}

// A shape the standard gives no meaning (a month day in weekly periods) is
// refused and named by every file, its event alone on its start.
TEST_F(RuleShapesTest, AShapeWithoutMeaningIsRefusedAndNamedByEveryFile)
{
    for (const Shape &shape : {Shape{"20080101T090000", "FREQ=WEEKLY;BYMONTHDAY=-1"},
                               Shape{"20080101T090000", "FREQ=WEEKLY;BYMONTHDAY=-1;BYHOUR=9,17"},
                               Shape{"20080101T090000", "FREQ=DAILY;BYYEARDAY=-1;BYHOUR=9"}}) {
        SCOPED_TRACE(shape.rule);
        for (const Came &came : {throughCalendarFile(shape), throughHolidayList(shape), throughEventText(shape)}) {
            EXPECT_TRUE(came.refused);
            EXPECT_EQ(came.instants, QStringList{"20080101T0900"});
        }
    }
}
