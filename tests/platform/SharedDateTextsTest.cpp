#include "platform/values/CalendarDate.h"
#include "platform/values/SharedDateTexts.h"

#include <gtest/gtest.h>

#include <vector>

// Dates of one minute share one text, whatever their seconds; each text reads
// as the date's own, also once the pool has let go of texts nobody holds.
TEST(SharedDateTextsTest, OneTextPerMinuteReadingAsTheDate)
{
    const QString morning = SharedDateTexts::of(CalendarDate(2008, 3, 9, 8, 30));
    const QString again = SharedDateTexts::of(CalendarDate::fromDayNumber(CalendarDate(2008, 3, 9).dayNumber(), 8 * 3600 + 30 * 60 + 59));
    EXPECT_EQ(morning, QStringLiteral("200803090830"));
    EXPECT_TRUE(again.isSharedWith(morning));
    EXPECT_FALSE(SharedDateTexts::of(CalendarDate(2008, 3, 9, 8, 31)).isSharedWith(morning));
    EXPECT_TRUE(SharedDateTexts::of(CalendarDate()).isEmpty());

    // Enough minutes to prune the pool several times over, half of them held.
    std::vector<QString> held;
    const CalendarDate start(2009, 1, 1);
    for (int minute = 0; minute < 40000; ++minute) {
        const CalendarDate date = start.dateByAddingSeconds(60LL * minute);
        const QString text = SharedDateTexts::of(date);
        ASSERT_EQ(text, date.descriptionNoTimeZone());
        if (minute % 2 == 0)
            held.push_back(text);
    }
    for (int minute = 0; minute < 40000; minute += 2)
        ASSERT_TRUE(SharedDateTexts::of(start.dateByAddingSeconds(60LL * minute)).isSharedWith(held[size_t(minute / 2)]));
    EXPECT_TRUE(SharedDateTexts::of(CalendarDate(2008, 3, 9, 8, 30)).isSharedWith(morning));
}
