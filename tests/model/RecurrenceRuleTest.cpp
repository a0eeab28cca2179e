#include "model/RecurrenceRule.h"

#include "support/CalendarDatePrinting.h"

#include <gtest/gtest.h>

TEST(RecurrenceRule, ANewRuleDoesNotRepeat)
{
    const RecurrenceRule rule;
    EXPECT_FALSE(rule.recurs());
    EXPECT_EQ(rule.frequency(), "nofreq");
    EXPECT_TRUE(rule.exceptiondates().isEmpty());
    EXPECT_FALSE(rule.count().has_value());
}

TEST(RecurrenceRule, ChangingTheFrequencyWordClearsExceptionDates)
{
    RecurrenceRule rule;
    rule.setFrequency("weekly");
    rule.addExceptionDate(CalendarDate(2007, 3, 15));

    rule.setFrequency("weekly");
    EXPECT_EQ(rule.exceptiondates().size(), 1);

    rule.setFrequency("Weekly");
    EXPECT_EQ(rule.frequency(), "weekly");
    EXPECT_TRUE(rule.exceptiondates().isEmpty());
}

TEST(RecurrenceRule, KeepsListsSortedAndExceptionDatesAsDistinctDays)
{
    RecurrenceRule rule;
    rule.setBymonth({12, 1, -1});
    EXPECT_EQ(rule.bymonth(), (QList<int>{-1, 1, 12}));
    rule.setByday({{5, -1}, {1, 2}});
    EXPECT_EQ(rule.byday(), (QList<RecurrenceByday>{{5, -1}, {1, 2}}));

    rule.addExceptionDate(CalendarDate(2007, 3, 15, 14, 30));
    rule.addExceptionDate(CalendarDate(2007, 3, 15));
    rule.addExceptionDate(CalendarDate(2007, 1, 2));
    rule.addExceptionDate(CalendarDate());
    EXPECT_EQ(rule.exceptiondates(), (QList<CalendarDate>{CalendarDate(2007, 1, 2), CalendarDate(2007, 3, 15)}));
    EXPECT_TRUE(rule.isExceptionDate(CalendarDate(2007, 3, 15, 23, 59)));
    EXPECT_FALSE(rule.isExceptionDate(CalendarDate(2007, 3, 16)));

    rule.removeExceptionDate(CalendarDate(2007, 3, 15, 8));
    EXPECT_EQ(rule.exceptiondates(), QList<CalendarDate>{CalendarDate(2007, 1, 2)});

    rule.setExceptiondates({CalendarDate(2008, 5, 1, 9), CalendarDate(2007, 5, 1), CalendarDate(2008, 5, 1)});
    EXPECT_EQ(rule.exceptiondates(), (QList<CalendarDate>{CalendarDate(2007, 5, 1), CalendarDate(2008, 5, 1)}));
}

TEST(RecurrenceRule, TellsSimpleRulesFromCustomOnes)
{
    const auto simple = [] {
        RecurrenceRule rule;
        rule.setFrequency("daily");
        rule.setInterval(1);
        return rule;
    };
    EXPECT_TRUE(simple().isSimpleRecurrence());
    RecurrenceRule countZero = simple();
    countZero.setCount(0);
    EXPECT_TRUE(countZero.isSimpleRecurrence());
    RecurrenceRule noInterval = simple();
    noInterval.setInterval(std::nullopt);
    EXPECT_TRUE(noInterval.isSimpleRecurrence());

    std::vector<std::pair<const char *, RecurrenceRule>> custom;
    const auto add = [&](const char *what, auto change) {
        RecurrenceRule rule = simple();
        change(rule);
        custom.emplace_back(what, rule);
    };
    add("interval 2", [](RecurrenceRule &r) { r.setInterval(2); });
    add("interval 0", [](RecurrenceRule &r) { r.setInterval(0); });
    add("count 5", [](RecurrenceRule &r) { r.setCount(5); });
    add("until", [](RecurrenceRule &r) { r.setUntil(CalendarDate(2008, 1, 1)); });
    add("byday", [](RecurrenceRule &r) { r.setByday({{1, 0}}); });
    add("bymonth", [](RecurrenceRule &r) { r.setBymonth({1}); });
    add("bymonthday", [](RecurrenceRule &r) { r.setBymonthday({1}); });
    add("byyearday", [](RecurrenceRule &r) { r.setByyearday({1}); });
    add("byweeknumber", [](RecurrenceRule &r) { r.setByweeknumber({1}); });
    add("bysetpos", [](RecurrenceRule &r) { r.setBysetpos({1}); });
    for (const auto &[what, rule] : custom)
        EXPECT_FALSE(rule.isSimpleRecurrence()) << what;
}
