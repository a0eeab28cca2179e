#include "model/RecurrenceExpansion.h"

#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceRuleText.h"

#include "ExpandRuleLine.h"
#include "support/CalendarDatePrinting.h"
#include "support/ExpectedDays.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ExpansionCase
{
    const char *what;
    const char *calendarStart;
    const char *calendarEnd;
    const char *eventStart;
    const char *rule;
    const char *exceptions; // empty: no EXDATE field
    const char *expected;   // the tool's answer, with "a..b" for runs of days
};

QString lineOf(const ExpansionCase &c)
{
    QString line = QStringList{c.calendarStart, c.calendarEnd, c.eventStart, c.rule}.join(u'\t');
    if (*c.exceptions)
        line += u'\t' + QString::fromUtf8(c.exceptions);
    return line;
}

// 1 January 2007 is a Monday, 10 January 2007 a Wednesday.
const ExpansionCase Cases[] = {
    {"daily to the calendar's end", "20070101", "20070115", "20070110", "RRULE:FREQ=DAILY", "", "20070111..20070115"},
    {"count includes the event", "20070101", "20071231", "20070110", "RRULE:FREQ=DAILY;COUNT=3", "", "20070111 20070112"},
    {"count 1", "20070101", "20071231", "20070110", "RRULE:FREQ=DAILY;COUNT=1", "", ""},
    {"count 0", "20070101", "20071231", "20070110", "RRULE:FREQ=DAILY;COUNT=0", "", ""},
    {"weekly on the event's weekday", "20070101", "20070207", "20070110", "RRULE:FREQ=WEEKLY", "",
     "20070117 20070124 20070131 20070207"},
    {"every second week", "20070101", "20070228", "20070110", "RRULE:FREQ=WEEKLY;INTERVAL=2", "",
     "20070124 20070207 20070221"},
    {"weekly days after the event's own", "20070101", "20070124", "20070110", "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR", "",
     "20070112 20070115 20070117 20070119 20070122 20070124"},
    {"weekly ordinals never match", "20070101", "20070331", "20070110", "RRULE:FREQ=WEEKLY;BYDAY=1MO", "", ""},
    {"weekly from a Saturday skips to the interval's week", "20070101", "20070228", "20070113",
     "RRULE:FREQ=WEEKLY;INTERVAL=2", "", "20070127 20070210 20070224"},
    {"monthly on the 31st skips short months", "20070101", "20071231", "20070131", "RRULE:FREQ=MONTHLY", "",
     "20070331 20070531 20070731 20070831 20071031 20071231"},
    {"last day of every month", "20070101", "20070630", "20070131", "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1", "",
     "20070228 20070331 20070430 20070531 20070630"},
    {"every other month from a month's last day", "20070101", "20070930", "20070131",
     "RRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=-1", "", "20070331 20070531 20070731 20070930"},
    // -30 is the 2nd of a 31-day month, the 1st of April (listed twice, kept
    // once) and no day of February.
    {"month days counted from both ends", "20070101", "20070430", "20070101",
     "RRULE:FREQ=MONTHLY;BYMONTHDAY=-30,1,15,-1", "",
     "20070102 20070115 20070131 20070201 20070215 20070228 20070301 20070302 20070315 20070331 20070401 20070415 "
     "20070430"},
    {"last Friday", "20070101", "20070630", "20070101", "RRULE:FREQ=MONTHLY;BYDAY=-1FR", "",
     "20070126 20070223 20070330 20070427 20070525 20070629"},
    {"last weekday", "20070101", "20070630", "20070101", "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "",
     "20070131 20070228 20070330 20070430 20070531 20070629"},
    // Positions count over the whole period; the event and the end only
    // drop days afterwards.
    {"the calendar's end does not move the last weekday", "20070101", "20070115", "20070101",
     "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "", ""},
    {"nor does the rule's end", "20070101", "20071231", "20070101",
     "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;UNTIL=20070315", "", "20070131 20070228"},
    {"the first weekday is counted before the event too", "20070101", "20070430", "20070110",
     "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1", "", "20070201 20070301 20070402"},
    {"weekly positions count from the week start", "20070101", "20070131", "20070110",
     "RRULE:FREQ=WEEKLY;BYDAY=SU,FR;BYSETPOS=1;WKST=MO", "", "20070112 20070119 20070126"},
    {"BYMONTH limits a weekly rule to the event's weekday", "20070101", "20081231", "20070103",
     "RRULE:FREQ=WEEKLY;BYMONTH=1", "", "20070110 20070117 20070124 20070131 20080102 20080109 20080116 20080123 20080130"},
    {"BYMONTH limits a monthly rule to the event's day", "20070101", "20081231", "20070115",
     "RRULE:FREQ=MONTHLY;BYMONTH=3,9", "", "20070315 20070915 20080315 20080915"},
    {"count stops inside a period", "20070101", "20071231", "20070108", "RRULE:FREQ=WEEKLY;COUNT=3;BYDAY=MO,WE,FR", "",
     "20070110 20070112"},
    {"count across periods", "20070101", "20071231", "20070101", "RRULE:FREQ=MONTHLY;COUNT=3;BYMONTHDAY=1,15", "",
     "20070115 20070201"},
    {"29 February only in leap years", "20080101", "20161231", "20080229", "RRULE:FREQ=YEARLY", "",
     "20120229 20160229"},
    {"yearly from 31 December", "20070101", "20091231", "20071231", "RRULE:FREQ=YEARLY", "", "20081231 20091231"},
    {"an ordinal with BYMONTH counts in the month", "20070101", "20161231", "20070101",
     "RRULE:FREQ=YEARLY;BYMONTH=2;BYDAY=5MO", "", "20160229"},
    {"a last weekday with BYMONTH is the month's", "20070101", "20091231", "20070101",
     "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", "", "20071028 20081026 20091025"},
    {"last Sunday of the year", "20070101", "20091231", "20070101", "RRULE:FREQ=YEARLY;BYDAY=-1SU", "",
     "20071230 20081228 20091227"},
    // Week 1 is the first week with four days in its year.
    {"week 1 may begin in December", "20070101", "20101231", "20070101",
     "RRULE:FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO;WKST=MO", "", "20071231 20081229 20100104"},
    {"week 53 only in years that have it", "19970101", "20101231", "19970902",
     "RRULE:FREQ=YEARLY;BYWEEKNO=53;BYDAY=MO;WKST=MO", "", "19981228 20041227 20091228"},
    {"the last week's Thursday is the year's last Thursday", "20070101", "20091231", "20070101",
     "RRULE:FREQ=YEARLY;BYWEEKNO=-1;BYDAY=TH;WKST=MO", "", "20071227 20081225 20091231"},
    {"numbers from the end belong to the week's own year", "20070101", "20101231", "20070101",
     "RRULE:FREQ=YEARLY;BYWEEKNO=-53;BYDAY=MO;WKST=MO", "", "20081229"},
    {"without a week start weeks begin on Sunday", "20070101", "20101231", "20070101",
     "RRULE:FREQ=YEARLY;BYWEEKNO=1;BYDAY=SU", "", "20071230 20090104 20100103"},
    // Weeks that cross a month's or a year's end, from other week starts.
    {"first and last weeks from Thursday", "20070101", "20121231", "20070101",
     "RRULE:FREQ=YEARLY;BYWEEKNO=1,-1;BYDAY=WE,SA;WKST=TH", "",
     "20070103 20070106 20070110 20071229 20080102 20080105 20080109 20081227 20081231 20090103 20090107 "
     "20091226 20091230 20100102 20100106 20101225 20101229 20110101 20110105 20111224 20111228 20111231 "
     "20120104 20121229"},
    {"every day of a week over a leap day", "20080101", "20081231", "20080101", "RRULE:FREQ=DAILY;BYWEEKNO=9;WKST=SU",
     "", "20080224..20080301"},
    {"two weeks a year from Saturday", "20070101", "20111231", "20070101",
     "RRULE:FREQ=YEARLY;BYWEEKNO=22,35;BYDAY=SU;WKST=SA", "",
     "20070527 20070826 20080525 20080824 20090531 20090830 20100530 20100829 20110529 20110828"},
    {"until before the calendar's end", "20070101", "20070131", "20070110", "RRULE:FREQ=DAILY;UNTIL=20070113", "",
     "20070111..20070113"},
    {"until after the calendar's end", "20070101", "20070113", "20070110", "RRULE:FREQ=DAILY;UNTIL=20070301", "",
     "20070111..20070113"},
    {"exception dates still count", "20070101", "20071231", "20070110", "RRULE:FREQ=DAILY;COUNT=5", "EXDATE:20070112",
     "20070111 20070113 20070114"},
    {"days before the calendar's start are dropped", "20070115", "20070120", "20070110", "RRULE:FREQ=DAILY", "",
     "20070115..20070120"},
    {"calendar ends before the first period", "20070101", "20070110", "20070110", "RRULE:FREQ=DAILY", "", ""},
    {"BYWEEKNO in a monthly rule", "20070101", "20071231", "20070101", "RRULE:FREQ=MONTHLY;BYWEEKNO=10", "", "nil"},
    {"BYMONTHDAY in a weekly rule", "20070101", "20071231", "20070101", "RRULE:FREQ=WEEKLY;BYMONTHDAY=1", "", "nil"},
    {"BYYEARDAY in a daily rule", "20070101", "20071231", "20070101", "RRULE:FREQ=DAILY;BYYEARDAY=1", "", "nil"},
    {"BYYEARDAY with BYMONTH", "20070101", "20071231", "20070101", "RRULE:FREQ=YEARLY;BYYEARDAY=100;BYMONTH=4", "",
     "nil"},
    {"a rule that does not repeat", "20070101", "20071231", "20070101", "RRULE:FREQ=NOFREQ", "", "nil"},
    // Mended: an interval below 1 used to loop forever, an unknown frequency
    // had no defined answer.
    {"negative interval counts as 1", "20070101", "20070113", "20070110", "RRULE:FREQ=DAILY;INTERVAL=-1", "",
     "20070111..20070113"},
    {"interval 0 counts as 1", "20070101", "20070131", "20070110", "RRULE:FREQ=WEEKLY;INTERVAL=0", "",
     "20070117 20070124 20070131"},
    {"negative monthly interval", "20070101", "20070331", "20070110", "RRULE:FREQ=MONTHLY;INTERVAL=-5", "",
     "20070210 20070310"},
    {"unknown frequency", "20070101", "20071231", "20070110", "RRULE:FREQ=HOURLY", "", ""},
    // Mended: extreme counts and intervals overflowed. A count below 1 leaves
    // the event alone, like a count of 1.
    {"negative count", "20070101", "20071231", "20070110", "RRULE:FREQ=DAILY;COUNT=-5", "", ""},
    {"lowest count", "20070101", "20071231", "20070110", "RRULE:FREQ=DAILY;COUNT=-2147483648", "", ""},
    {"highest count", "20070101", "20070113", "20070110", "RRULE:FREQ=DAILY;COUNT=2147483647", "",
     "20070111..20070113"},
    {"highest daily interval", "00010101", "99991231", "20070110",
     "RRULE:FREQ=DAILY;COUNT=2147483647;INTERVAL=2147483647", "", ""},
    {"highest weekly interval", "00010101", "99991231", "20070110", "RRULE:FREQ=WEEKLY;INTERVAL=2147483647", "", ""},
    {"highest monthly interval", "00010101", "99991231", "20070110",
     "RRULE:FREQ=MONTHLY;INTERVAL=2147483647;BYSETPOS=1", "", ""},
    {"highest yearly interval", "00010101", "99991231", "20070110", "RRULE:FREQ=YEARLY;INTERVAL=2147483647", "", ""},
    {"lowest week numbers and positions", "99990101", "99991231", "99991201",
     "RRULE:FREQ=DAILY;BYWEEKNO=-2147483648,1;BYSETPOS=-2147483648", "", ""},
};

} // namespace

TEST(RecurrenceExpansion, ExpandsRulesDayByDay)
{
    for (const ExpansionCase &c : Cases)
        EXPECT_EQ(expandRuleLine(lineOf(c)).toStdString(), expectedDays(c.expected).toStdString()) << c.what;
}

// Each question differs from the one before in one thing alone, the base
// and its variants taking turns: every answer is the new question's.
TEST(RecurrenceExpansion, AskedAgainWithOneThingChangedAnswersForTheChange)
{
    const ExpansionCase base{"the base", "20070101", "20070115", "20070110", "RRULE:FREQ=DAILY", "",
                             "20070111..20070115"};
    const ExpansionCase variants[] = {
        {"the same again", "20070101", "20070115", "20070110", "RRULE:FREQ=DAILY", "", "20070111..20070115"},
        {"an exception", "20070101", "20070115", "20070110", "RRULE:FREQ=DAILY", "EXDATE:20070112",
         "20070111 20070113..20070115"},
        {"a count", "20070101", "20070115", "20070110", "RRULE:FREQ=DAILY;COUNT=3", "", "20070111 20070112"},
        {"the calendar's end", "20070101", "20070112", "20070110", "RRULE:FREQ=DAILY", "", "20070111 20070112"},
        {"the calendar's start", "20070113", "20070115", "20070110", "RRULE:FREQ=DAILY", "", "20070113..20070115"},
        {"the event's day", "20070101", "20070115", "20070112", "RRULE:FREQ=DAILY", "", "20070113..20070115"},
        {"the frequency", "20070101", "20070115", "20070110", "RRULE:FREQ=WEEKLY;BYDAY=MO,FR", "",
         "20070112 20070115"},
    };
    for (const ExpansionCase &variant : variants) {
        for (const ExpansionCase &c : {variant, base})
            EXPECT_EQ(expandRuleLine(lineOf(c)).toStdString(), expectedDays(c.expected).toStdString())
                << c.what << " after " << variant.what;
    }

    RecurrenceRule rule;
    rule.setFrequency("daily");
    const auto expanded = [&rule](int eventHour, int endHour) {
        return RecurrenceExpansion::recurrenceDates(rule, CalendarDate(2007, 1, 10, eventHour), CalendarDate(2007, 1, 12),
                                                    CalendarDate(2007, 1, 20, endHour));
    };
    const RecurrenceExpansion::Result first = expanded(9, 0);
    const RecurrenceExpansion::Result again = expanded(17, 23);
    EXPECT_EQ(again.dates, first.dates) << "times of day change nothing";
    EXPECT_EQ(again.eventsGeneratedToDate, first.eventsGeneratedToDate);
    EXPECT_EQ(again.prunedEarlierEventDates, first.prunedEarlierEventDates);
    EXPECT_TRUE(again.prunedEarlierEventDates);
}

TEST(RecurrenceExpansion, ReportsTheRangeItCovered)
{
    RecurrenceRule rule;
    rule.setFrequency("daily");
    rule.setUntil(CalendarDate(2007, 1, 20, 15));
    const CalendarDate event(2007, 1, 10, 9);

    auto result = RecurrenceExpansion::recurrenceDates(rule, event, CalendarDate(2007, 1, 15), CalendarDate(2007, 3, 1, 12));
    EXPECT_EQ(result.eventsGeneratedToDate, CalendarDate(2007, 1, 20));
    EXPECT_TRUE(result.prunedEarlierEventDates);
    ASSERT_TRUE(result.dates);
    EXPECT_EQ(result.dates->front(), CalendarDate(2007, 1, 15));
    EXPECT_TRUE(RecurrenceExpansion::hasDatesBeforeDatesGenerated(rule, event, CalendarDate(2007, 1, 15), false));

    result = RecurrenceExpansion::recurrenceDates(rule, event, CalendarDate(2007, 1, 1), CalendarDate(2007, 1, 12));
    EXPECT_EQ(result.eventsGeneratedToDate, CalendarDate(2007, 1, 12));
    EXPECT_FALSE(result.prunedEarlierEventDates);
    EXPECT_FALSE(RecurrenceExpansion::hasDatesBeforeDatesGenerated(rule, event, CalendarDate(2007, 1, 1), false));
    EXPECT_TRUE(RecurrenceExpansion::hasDatesBeforeDatesGenerated(rule, event, CalendarDate(2007, 1, 1), true));
    EXPECT_FALSE(RecurrenceExpansion::hasDatesBeforeDatesGenerated(RecurrenceRule(), event, CalendarDate(2007, 2, 1), true));
}

TEST(RecurrenceExpansion, StopsAfterACenturyOfDailyOccurrencesWhateverTheRange)
{
    // A damaged document may claim a calendar of every supported year; a
    // daily series over it would make millions of occurrences.
    RecurrenceRule rule;
    rule.setFrequency("daily");
    rule.setCount(2000000000);
    const CalendarDate start(2008, 1, 1);
    const auto result = RecurrenceExpansion::recurrenceDates(rule, CalendarDate(1, 1, 1), start, CalendarDate(9999, 12, 31));
    const CalendarDate last = start.dateByAddingDays(RecurrenceExpansion::MaximumGeneratedOccurrences - 1);
    EXPECT_EQ(result.eventsGeneratedToDate, last);
    ASSERT_TRUE(result.dates);
    EXPECT_EQ(result.dates->size(), RecurrenceExpansion::MaximumGeneratedOccurrences);
    EXPECT_EQ(result.dates->back(), last);
    EXPECT_TRUE(RecurrenceExpansion::hasDatesBeyondDatesGenerated(rule, result));

    // A hundred-year calendar is expanded to its end.
    const CalendarDate end(2107, 12, 31);
    EXPECT_EQ(RecurrenceExpansion::recurrenceDates(rule, start, CalendarDate(2008, 1, 1), end).eventsGeneratedToDate, end);
}

TEST(RecurrenceExpansion, LongCalendarsShowEveryOccurrenceOfTheirRange)
{
    RecurrenceRule yearly;
    yearly.setFrequency("yearly");
    const CalendarDate calendarStart(1900, 1, 1);
    const CalendarDate calendarEnd(2100, 12, 31);
    struct Case
    {
        CalendarDate event;
        int occurrences;
        CalendarDate first;
    };
    for (const Case &c : {Case{CalendarDate(2008, 5, 3), 92, CalendarDate(2009, 5, 3)},
                          Case{CalendarDate(1950, 5, 3), 150, CalendarDate(1951, 5, 3)},
                          Case{CalendarDate(1800, 5, 3), 201, CalendarDate(1900, 5, 3)}}) {
        const auto result = RecurrenceExpansion::recurrenceDates(yearly, c.event, calendarStart, calendarEnd);
        ASSERT_TRUE(result.dates);
        EXPECT_EQ(result.dates->size(), c.occurrences) << c.event.yearOfCommonEra();
        EXPECT_EQ(result.dates->front(), c.first);
        EXPECT_EQ(result.dates->back(), CalendarDate(2100, 5, 3));
        EXPECT_EQ(result.eventsGeneratedToDate, calendarEnd);
    }
}

TEST(RecurrenceExpansion, WithoutACountPassesOverPeriodsBeforeTheCalendar)
{
    // The series began long before the calendar: the answer is what walking
    // every period would give.
    RecurrenceRule rule;
    rule.setFrequency("weekly");
    rule.setInterval(3);
    rule.setByday({{1, 0}, {5, 0}});
    rule.setBysetpos({-1});
    const CalendarDate event(1, 1, 3);
    const auto skipped = RecurrenceExpansion::recurrenceDates(rule, event, CalendarDate(2008, 1, 1), CalendarDate(2008, 3, 1));
    rule.setCount(std::numeric_limits<int>::max());
    const auto walked = RecurrenceExpansion::recurrenceDates(rule, event, CalendarDate(2008, 1, 1), CalendarDate(2008, 3, 1));
    ASSERT_TRUE(skipped.dates && walked.dates);
    EXPECT_EQ(*skipped.dates, *walked.dates);
    EXPECT_EQ(skipped.dates->size(), 3);
    EXPECT_TRUE(skipped.prunedEarlierEventDates);
    EXPECT_TRUE(walked.prunedEarlierEventDates);
}

// Whether a calendar grown past the end a series was made to shows more of
// it: exactly when the longer range gives more days. Counted rules whose
// periods may give no day (the 31st, 29 February, a fifth weekday, months
// a rule leaves out) run past any estimate from their count.
TEST(RecurrenceExpansion, TellsWhetherAGrownCalendarShowsMoreOfASeries)
{
    struct Case
    {
        const char *rule;
        CalendarDate event;
        CalendarDate end;
        bool beyond;
    };
    const Case cases[] = {
        {"", CalendarDate(2007, 1, 31), CalendarDate(2007, 12, 31), false},
        {"FREQ=DAILY;COUNT=1", CalendarDate(2007, 1, 31), CalendarDate(2007, 12, 31), false},
        {"FREQ=DAILY;INTERVAL=2", CalendarDate(2007, 1, 31), CalendarDate(2099, 1, 1), true},
        {"FREQ=DAILY;COUNT=5;INTERVAL=2", CalendarDate(2007, 1, 31), CalendarDate(2007, 2, 7), true},
        {"FREQ=DAILY;COUNT=5;INTERVAL=2", CalendarDate(2007, 1, 31), CalendarDate(2007, 2, 8), false},
        {"FREQ=WEEKLY;COUNT=2;INTERVAL=2", CalendarDate(2007, 1, 31), CalendarDate(2007, 2, 13), true},
        {"FREQ=WEEKLY;COUNT=2;INTERVAL=2", CalendarDate(2007, 1, 31), CalendarDate(2007, 2, 14), false},
        {"FREQ=MONTHLY;COUNT=3", CalendarDate(2007, 1, 31), CalendarDate(2007, 5, 30), true},
        {"FREQ=MONTHLY;COUNT=3", CalendarDate(2007, 1, 31), CalendarDate(2007, 5, 31), false},
        {"FREQ=MONTHLY;COUNT=9", CalendarDate(2027, 1, 31), CalendarDate(2027, 12, 31), true},
        {"FREQ=YEARLY;COUNT=3", CalendarDate(2024, 2, 29), CalendarDate(2029, 12, 31), true},
        {"FREQ=MONTHLY;COUNT=6;BYDAY=5FR", CalendarDate(2027, 1, 29), CalendarDate(2027, 12, 31), true},
        {"FREQ=MONTHLY;COUNT=4;BYMONTH=3,9;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", CalendarDate(2027, 3, 31),
         CalendarDate(2027, 12, 31), true},
        {"FREQ=YEARLY;COUNT=2", CalendarDate(2007, 1, 31), CalendarDate(2008, 1, 31), false},
        {"FREQ=DAILY;UNTIL=20080101", CalendarDate(2007, 1, 31), CalendarDate(2007, 12, 31), true},
        {"FREQ=DAILY;UNTIL=20080101", CalendarDate(2007, 1, 31), CalendarDate(2008, 6, 30), false},
        // No periods: no day at any end.
        {"FREQ=HOURLY;COUNT=2", CalendarDate(2007, 1, 31), CalendarDate(2007, 12, 31), false},
        // Counts below 1 are taken alike, and extreme values do not overflow.
        {"FREQ=DAILY;COUNT=-2147483648;INTERVAL=2", CalendarDate(2007, 1, 31), CalendarDate(2099, 1, 1), false},
        {"FREQ=DAILY;COUNT=2147483647;INTERVAL=2147483647", CalendarDate(2007, 1, 31), CalendarDate(9999, 12, 31),
         false},
        {"FREQ=YEARLY;COUNT=2147483647;INTERVAL=2", CalendarDate(2007, 1, 31), CalendarDate(2100, 12, 31), true},
    };
    const CalendarDate calendarStart(2007, 1, 1);
    const CalendarDate farEnd(9999, 12, 31);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " to " + c.end.descriptionDateOnly().toStdString());
        RecurrenceRule rule;
        if (*c.rule) {
            const std::optional<RecurrenceRule> read = RecurrenceRuleText::ruleFromICalRepresentation(
                QStringLiteral("RRULE:") + QLatin1String(c.rule), ICalendarDateFormatter());
            ASSERT_TRUE(read);
            rule = *read;
        }
        const auto made = RecurrenceExpansion::recurrenceDates(rule, c.event, calendarStart, c.end);
        const auto grown = RecurrenceExpansion::recurrenceDates(rule, c.event, calendarStart, farEnd);
        const qsizetype madeDays = made.dates ? made.dates->size() : 0;
        const qsizetype grownDays = grown.dates ? grown.dates->size() : 0;
        EXPECT_EQ(grownDays > madeDays, c.beyond) << "the case itself";
        EXPECT_EQ(RecurrenceExpansion::hasDatesBeyondDatesGenerated(rule, made), c.beyond);
    }

    // Nothing known of a rule not yet expanded: it may go on.
    RecurrenceRule counted;
    counted.setFrequency("daily");
    counted.setCount(2);
    EXPECT_TRUE(RecurrenceExpansion::hasDatesBeyondDatesGenerated(counted, {}));
}

TEST(RecurrenceExpansion, LeavesTheRuleUnchanged)
{
    RecurrenceRule rule;
    rule.setFrequency("yearly");
    const RecurrenceRule before = rule;
    RecurrenceExpansion::recurrenceDates(rule, CalendarDate(2007, 5, 3), CalendarDate(2007, 1, 1), CalendarDate(2010, 1, 1));
    EXPECT_EQ(rule, before);
}
