/*
 * Feeds whole text files as bytes to the parser and compares the dates and titles it returns. Each
 * line is a date, a TAB and a title, and reading stops at the first line that breaks this form.
 */
#include "exchange/legacy/readers/OV4EventTextFile.h"

#include <gtest/gtest.h>

namespace {

struct Line
{
    CalendarDate date;
    QString title;
};

} // namespace

TEST(OV4EventTextFile, ReadsADateAndATitleALineUpToTheFirstLineWithoutATab)
{
    // A fixed day keeps the two-digit years independent of the clock. 1 May 1928 is more than 80
    // years before it, so 28 becomes 2028, while 29 stays 1929.
    const CalendarDate today(2008, 6, 1);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QList<Line> lines;
    };
    const Case cases[] = {
        {"two lines ending in CR LF", "1/1/07\tNew Year\r\n7/4/07\tIndependence Day\r\n",
         {{CalendarDate(2007, 1, 1), "New Year"}, {CalendarDate(2007, 7, 4), "Independence Day"}}},
        {"a last line without its line end is not read", "12/25/07\tChristmas\r1/1/08\tNew Year",
         {{CalendarDate(2007, 12, 25), "Christmas"}}},
        {"a line without a TAB ends the reading", "3/3/04\tParty\nno tab here\n3/4/04\tLost\n",
         {{CalendarDate(2004, 3, 3), "Party"}}},
        {"a date that cannot be read leaves the line without one", "13/40/04\tNever\n2/29/04\t\n",
         {{CalendarDate(), "Never"}, {CalendarDate(2004, 2, 29), ""}}},
        {"two-digit years fall into the hundred years from 80 years back", "5/1/28\tLater\n5/1/29\tEarlier\n",
         {{CalendarDate(2028, 5, 1), "Later"}, {CalendarDate(1929, 5, 1), "Earlier"}}},
        {"Mac OS Roman text", "1/2/04\tCaf\x8E\n", {{CalendarDate(2004, 1, 2), QStringLiteral("Café")}}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<OV4EventTextRecord> records = OV4EventTextFile::parse(c.bytes, today);
        // The loop indexes both lists, so unequal lengths have to end the test here.
        ASSERT_EQ(records.size(), c.lines.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records.at(i).date.isNull(), c.lines.at(i).date.isNull());
            // A null date means the date could not be read; the title is still expected, so only
            // the day comparison is left out.
            if (!c.lines.at(i).date.isNull())
                EXPECT_TRUE(records.at(i).date.isEqualToIgnoringTime(c.lines.at(i).date)) << i;
            EXPECT_EQ(records.at(i).title, c.lines.at(i).title);
        }
    }
}
