#include "model/RecurrenceRuleText.h"

#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceExpansion.h"
#include "support/CalendarDatePrinting.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <limits>

namespace {

const ICalendarDateFormatter Formatter;

RecurrenceRule ruleWithFrequency(const char *frequency)
{
    RecurrenceRule rule;
    rule.setFrequency(frequency);
    return rule;
}

} // namespace

TEST(RecurrenceRuleText, WritesThePartsInTheirOrder)
{
    RecurrenceRule weekly = ruleWithFrequency("weekly");
    weekly.setInterval(2);
    weekly.setUntil(CalendarDate(2007, 12, 24));
    weekly.setByday({{1, 0}, {5, 0}});
    weekly.setWeekstartday(1);
    EXPECT_EQ(RecurrenceRuleText::iCalRepresentation(weekly, Formatter),
              "RRULE:FREQ=WEEKLY;INTERVAL=2;UNTIL=20071224;BYDAY=MO,FR;WKST=MO");

    RecurrenceRule monthly = ruleWithFrequency("monthly");
    monthly.setInterval(1);
    monthly.setCount(10);
    monthly.setByday({{5, -1}, {1, 2}});
    EXPECT_EQ(RecurrenceRuleText::iCalRepresentation(monthly, Formatter),
              "RRULE:FREQ=MONTHLY;INTERVAL=1;COUNT=10;BYDAY=-1FR,2MO;WKST=SU");

    RecurrenceRule lists = ruleWithFrequency("yearly");
    lists.setCount(3);
    lists.setUntil(CalendarDate(2007, 12, 24));
    lists.setBymonth({3, 1});
    lists.setBymonthday({-1});
    lists.setByyearday({100});
    lists.setByweeknumber({-2, 20});
    lists.setBysetpos({1});
    EXPECT_EQ(RecurrenceRuleText::iCalRepresentation(lists, Formatter),
              "RRULE:FREQ=YEARLY;COUNT=3;BYMONTH=1,3;BYMONTHDAY=-1;BYYEARDAY=100;BYWEEKNO=-2,20;BYSETPOS=1;WKST=SU");

    RecurrenceRule bare = ruleWithFrequency("daily");
    bare.setInterval(0);
    bare.setWeekstartday(0);
    EXPECT_EQ(RecurrenceRuleText::iCalRepresentation(bare, Formatter), "RRULE:FREQ=DAILY;WKST=SU");
    EXPECT_EQ(RecurrenceRuleText::iCalRepresentation(RecurrenceRule(), Formatter), "");
}

TEST(RecurrenceRuleText, WritesWhatTheRuleMeansHereForProgramsWithOtherDefaults)
{
    // Weeks from Sunday: without WKST another program would count from Monday.
    RecurrenceRule rule = ruleWithFrequency("weekly");
    rule.setInterval(2);
    rule.setByday({{0, 0}, {2, 0}});
    for (std::optional<int> stored : {std::optional<int>(), std::optional<int>(0), std::optional<int>(9)}) {
        rule.setWeekstartday(stored);
        EXPECT_EQ(RecurrenceRuleText::iCalRepresentation(rule, Formatter),
                  "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU;WKST=SU");
    }

    // A count below 1 leaves the event alone, which COUNT=1 says; an end day
    // written instead would let other programs repeat the event.
    rule.setUntil(CalendarDate(2007, 12, 24));
    const CalendarDate event(2007, 1, 2);
    for (int count : {0, -5, std::numeric_limits<int>::min()}) {
        rule.setCount(count);
        const QString line = RecurrenceRuleText::iCalRepresentation(rule, Formatter);
        EXPECT_EQ(line, "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=1;BYDAY=SU,TU;WKST=SU") << count;
        const auto read = RecurrenceRuleText::ruleFromICalRepresentation(line, Formatter);
        ASSERT_TRUE(read);
        EXPECT_EQ(RecurrenceExpansion::recurrenceDates(*read, event, event, CalendarDate(2008, 1, 1)).dates,
                  RecurrenceExpansion::recurrenceDates(rule, event, event, CalendarDate(2008, 1, 1)).dates);
    }
}

TEST(RecurrenceRuleText, ReadsPartsForgivingly)
{
    RecurrenceRule rule = ruleWithFrequency("daily");
    rule.setBymonthday({5});
    rule.setCount(7);

    EXPECT_FALSE(RecurrenceRuleText::setFromICalRepresentation(rule, "rrule:FREQ=WEEKLY", Formatter));
    EXPECT_EQ(rule.frequency(), "daily");

    EXPECT_TRUE(RecurrenceRuleText::setFromICalRepresentation(rule, "RRULE:freq=yearly;count=4;BYYEARDAY=1,-1",
                                                              Formatter));
    EXPECT_EQ(rule.frequency(), "yearly");
    EXPECT_EQ(rule.count(), 4);
    EXPECT_EQ(rule.byyearday(), (QList<int>{-1, 1}));
    EXPECT_EQ(rule.bymonthday(), QList<int>{5});

    RecurrenceRuleText::setFromICalRepresentation(
        rule, "RRULE:FREQ=MONTHLY;BYDAY=-1FR,+2MO,XX,3;NOEQUALS;X-NAME=1;INTERVAL=2x;UNTIL=bad;WKST=XX;BYSETPOS=a,-1",
        Formatter);
    EXPECT_EQ(rule.byday(), (QList<RecurrenceByday>{{5, -1}, {1, 2}}));
    EXPECT_EQ(rule.interval(), 2);
    EXPECT_TRUE(rule.until().isNull());
    EXPECT_FALSE(rule.weekstartday().has_value());
    EXPECT_EQ(rule.bysetpos(), (QList<int>{-1, 0}));

    // A BYDAY with no known day keeps the previous list.
    RecurrenceRuleText::setFromICalRepresentation(rule, "RRULE:BYDAY=XX;UNTIL=20071224T090000Z;WKST=monday", Formatter);
    EXPECT_EQ(rule.byday().size(), 2);
    EXPECT_EQ(rule.until(), CalendarDate(2007, 12, 24, 9));
    EXPECT_EQ(rule.weekstartday(), 1);
}

TEST(RecurrenceRuleText, ReadingTheFrequencyClearsExceptionDatesSoTheyAreReadAfter)
{
    RecurrenceRule rule = ruleWithFrequency("weekly");
    rule.addExceptionDate(CalendarDate(2007, 1, 1));
    RecurrenceRuleText::setFromICalRepresentation(rule, "RRULE:FREQ=WEEKLY", Formatter);
    EXPECT_TRUE(rule.exceptiondates().isEmpty());

    EXPECT_TRUE(RecurrenceRuleText::setFromICalRepOfExceptionDates(rule, "EXDATE:20070312,garbage,20070105", Formatter));
    EXPECT_EQ(rule.exceptiondates(), (QList<CalendarDate>{CalendarDate(2007, 1, 5), CalendarDate(2007, 3, 12)}));
    EXPECT_EQ(RecurrenceRuleText::iCalRepOfExceptionDates(rule, Formatter), "EXDATE:20070105,20070312");
    EXPECT_FALSE(RecurrenceRuleText::setFromICalRepOfExceptionDates(rule, "exdate:20070101", Formatter));
    EXPECT_EQ(RecurrenceRuleText::iCalRepOfExceptionDates(RecurrenceRule(), Formatter), "");
}

TEST(RecurrenceRuleText, RoundTripKeepsEveryValue)
{
    RecurrenceRule rule = ruleWithFrequency("monthly");
    rule.setInterval(3);
    rule.setUntil(CalendarDate(2009, 6, 30));
    rule.setWeekstartday(6);
    rule.setByday({{0, 0}, {3, -2}, {6, 5}});
    rule.setBymonth({-1, 2, 11});
    rule.setBymonthday({-31, 1, 31});
    rule.setByyearday({-366, 366});
    rule.setByweeknumber({-53, 1});
    rule.setBysetpos({-1, 2});
    rule.setExceptiondates({CalendarDate(2008, 2, 29), CalendarDate(2007, 12, 31)});

    const std::optional<RecurrenceRule> read = RecurrenceRuleText::ruleFromICalRepresentation(
        RecurrenceRuleText::iCalRepresentation(rule, Formatter), Formatter);
    ASSERT_TRUE(read);
    RecurrenceRule copy = *read;
    RecurrenceRuleText::setFromICalRepOfExceptionDates(copy, RecurrenceRuleText::iCalRepOfExceptionDates(rule, Formatter),
                                                       Formatter);
    EXPECT_EQ(copy, rule);

    // A rule without a week start comes back with the Sunday it meant.
    RecurrenceRule counted = ruleWithFrequency("daily");
    counted.setCount(12);
    const std::optional<RecurrenceRule> countedRead = RecurrenceRuleText::ruleFromICalRepresentation(
        RecurrenceRuleText::iCalRepresentation(counted, Formatter), Formatter);
    counted.setWeekstartday(0);
    EXPECT_EQ(countedRead, counted);
}

TEST(RecurrenceRuleText, MalformedTextGivesNoRule)
{
    for (const char *text : {"", "FREQ=DAILY", "rrule:FREQ=DAILY", "RRULE:", "RRULE:;;;", "RRULE:FREQ", "RRULE:FREQ=",
                             "RRULE:COUNT=3", " RRULE:FREQ=DAILY"})
        EXPECT_FALSE(RecurrenceRuleText::ruleFromICalRepresentation(text, Formatter)) << text;
    EXPECT_EQ(RecurrenceRuleText::ruleFromICalRepresentation("RRULE:FREQ=DAILY;=;==;COUNT==", Formatter)->frequency(),
              "daily");

    // Random bytes after the prefix never crash the reader or the expansion.
    QRandomGenerator random(5545);
    const QString alphabet = QStringLiteral("RULE:;=,-+0123456789FREQDAILYWKBYSETPOSMONTHU\t ");
    for (int i = 0; i < 2000; ++i) {
        QString text = QStringLiteral("RRULE:");
        const int length = random.bounded(40);
        for (int j = 0; j < length; ++j)
            text += alphabet[random.bounded(int(alphabet.size()))];
        if (const auto rule = RecurrenceRuleText::ruleFromICalRepresentation(text, Formatter))
            RecurrenceExpansion::recurrenceDates(*rule, CalendarDate(2007, 1, 1), CalendarDate(2007, 1, 1),
                                                 CalendarDate(2008, 1, 1));
    }
}
