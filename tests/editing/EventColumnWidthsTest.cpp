#include "editing/eventlist/EventColumnWidths.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Column = EventColumnWidths::Column;

std::array<int, 3> widthsAfter(EventColumnWidths columns, int extra)
{
    columns.share(extra);
    return {columns.title.width, columns.start.width, columns.end.width};
}

} // namespace

TEST(EventColumnWidths, MoreRoomGoesToTheTitleThenTheDatesAndLessIsTakenBackTheOtherWay)
{
    // Each column with its width, where its longest content fits, and its least.
    const EventColumnWidths narrow{{100, 200, 50}, {100, 180, 60}, {100, 160, 60}};
    const EventColumnWidths roomy{{250, 200, 50}, {200, 180, 60}, {170, 160, 60}};
    const struct
    {
        const char *name;
        const EventColumnWidths &from;
        int extra;
        std::array<int, 3> widths;
    } cases[]{
        {"the title first", narrow, 60, {160, 100, 100}},
        {"then the dates, evenly", narrow, 150, {200, 125, 125}},
        {"a date that fits leaves the rest to the other, then to the title", narrow, 300, {260, 180, 160}},
        {"the title's extra goes first", roomy, -40, {210, 200, 170}},
        {"then the dates' extra", roomy, -80, {200, 180, 160}},
        {"never below the least", roomy, -500, {50, 60, 60}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(widthsAfter(c.from, c.extra), c.widths);
    }
}
