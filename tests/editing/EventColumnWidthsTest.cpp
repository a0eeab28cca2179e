#include "editing/eventlist/EventColumnWidths.h"
#include "editing/eventlist/WidestCell.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Column = EventColumnWidths::Column;

// A column whose longest content is `wanted` wide, answered as the fitting
// asks for it: up to the bound.
Column column(int width, int wanted, int minimum)
{
    return {width, [wanted](int bound) { return std::min(wanted, bound); }, minimum};
}

// The same with a shorter form that reads where it is `readable` wide.
Column column(int width, int wanted, int minimum, int readable)
{
    Column made = column(width, wanted, minimum);
    made.readable = [readable](int bound) { return std::min(readable, bound); };
    return made;
}

std::array<int, 3> widthsAfter(EventColumnWidths columns, int extra)
{
    columns.share(extra);
    return {columns.title.width, columns.start.width, columns.end.width};
}

} // namespace

// More room goes to the dates until their short forms read, then to the
// title until it fits, then to the dates until their full forms do, then to
// the title; less is taken back the other way. Dates without a short form
// read at their least.
TEST(EventColumnWidths, MoreRoomGoesToTheDatesShortFormsThenTheTitleThenTheirFullFormsAndLessComesBackTheOtherWay)
{
    // Each column with its width, where its longest content fits, its least,
    // and for the dates of the last two where their short forms read.
    const EventColumnWidths narrow{column(100, 200, 50), column(100, 180, 60), column(100, 160, 60)};
    const EventColumnWidths roomy{column(250, 200, 50), column(200, 180, 60), column(170, 160, 60)};
    const EventColumnWidths narrowDates{column(100, 300, 50), column(60, 180, 40, 120), column(60, 160, 40, 110)};
    const EventColumnWidths roomyDates{column(350, 300, 50), column(200, 180, 40, 120), column(190, 160, 40, 110)};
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
        {"a narrow list gives up the dates' room, the title keeping its", narrow, -30, {100, 85, 85}},
        {"the dates towards their short forms first, evenly", narrowDates, 50, {100, 85, 85}},
        {"then the title", narrowDates, 130, {120, 120, 110}},
        {"then the dates towards their full forms", narrowDates, 400, {300, 165, 155}},
        {"the title's extra before the dates'", roomyDates, -40, {310, 200, 190}},
        {"the dates' room beyond their full forms, then beyond their short forms", roomyDates, -150, {300, 155, 135}},
        {"then the title's room, the dates keeping their short forms", roomyDates, -400, {110, 120, 110}},
        {"never below the dates' least", roomyDates, -700, {50, 40, 40}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(widthsAfter(c.from, c.extra), c.widths);
    }
}

TEST(EventColumnWidths, TheWidestCellIsMeasuredOnlyAsFarAsAQuestionNeeds)
{
    const QList<int> widths{40, 90, 120, 60, 150, 30};
    QList<int> measured;
    WidestCell cells({0, 1, 2, 3, 4, 5}, [&](int row) {
        measured.append(row);
        return widths[row];
    });
    EXPECT_EQ(cells.upTo(80), 80);
    EXPECT_EQ(measured, (QList<int>{0, 1}));
    EXPECT_EQ(cells.upTo(100), 100);
    EXPECT_EQ(measured, (QList<int>{0, 1, 2}));
    EXPECT_EQ(cells.upTo(1000), 150);
    EXPECT_EQ(cells.upTo(1000), 150);
    EXPECT_EQ(measured, (QList<int>{0, 1, 2, 3, 4, 5}));
}
