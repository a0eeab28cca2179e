/*
 * Checks how a grid maps dates to week day columns when the week may start on any day and some
 * days are hidden. Each test first arranges the week, then asks the grid for neighbouring visible
 * dates, or its week day catalogue for offsets between days. Days of the week are numbered from 0
 * for Sunday, while columns are counted from the day the week starts on, so the two numbers agree
 * only in a week starting on Sunday. The last test follows one column's name through its layout
 * and display style to the text as drawn.
 */
#include "GridFixture.h"

#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"
#include "support/CalendarDatePrinting.h"
#include "support/LogCapture.h"

namespace {

// 2008-03-03 is a Monday.
CalendarDate march(int dayOfMonth)
{
    return CalendarDate(2008, 3, dayOfMonth);
}

} // namespace

TEST_F(GridTest, VisibleDatesStepOverHiddenWeekDays)
{
    const struct
    {
        const char *week;
        int start;
        QSet<int> shown;
        // Both neighbours are strict: from a shown Friday the next date is Monday, never that
        // Friday itself.
        CalendarDate from, next, prior;
    } cases[] = {
        {"Monday to Friday", 1, {1, 2, 3, 4, 5}, march(9), march(10), march(7)},   // from a Sunday
        {"Monday to Friday", 1, {1, 2, 3, 4, 5}, march(8), march(10), march(7)},   // from a Saturday
        {"Monday to Friday", 1, {1, 2, 3, 4, 5}, march(7), march(10), march(6)},   // from a shown Friday
        {"Monday to Friday", 1, {1, 2, 3, 4, 5}, march(10), march(11), march(7)},  // from a shown Monday
        {"Wednesdays only", 0, {3}, march(5), march(12), CalendarDate(2008, 2, 27)},
        {"Wednesdays only", 0, {3}, march(6), march(12), march(5)},
        // A hidden day before the start day: the next shown date in time, the
        // Sunday closing the week, not the Tuesday that comes first in the columns.
        {"Sunday and Tuesday from Monday", 1, {0, 2}, march(5), march(9), march(4)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.week << " from " << c.from.descriptionDateOnly().toStdString());
        arrangeWeek(*grid, c.start, c.shown);
        EXPECT_EQ(grid->nextVisibleCalendarDateAfterDate(c.from), c.next);
        EXPECT_EQ(grid->priorVisibleCalendarDateBeforeDate(c.from), c.prior);
    }

    arrangeWeek(*grid, 1, {1, 2, 3, 4, 5});
    const GridWeekDayCatalogue &columns = grid->weekDayCatalogue();
    // Saturday to Monday is two days on, and Sunday back to Friday two days before. Unlike the
    // date methods above, an offset asked from a shown day stays on it and is 0.
    EXPECT_EQ(columns.offsetToNextVisibleDayOfWeekFromDayOfWeek(6), 2);
    EXPECT_EQ(columns.offsetToPriorVisibleDayOfWeekFromDayOfWeek(0), -2);
    EXPECT_EQ(columns.offsetToNextVisibleDayOfWeekFromDayOfWeek(3), 0) << "shown";
    EXPECT_EQ(columns.offsetToPriorVisibleDayOfWeekFromDayOfWeek(3), 0) << "shown";
    // The first pair covers the whole week from Monday to Sunday, hidden days included; the second
    // only the shown days, Monday to Friday.
    EXPECT_EQ(std::pair(columns.firstDayOfWeek(), columns.lastDayOfWeek()), std::pair(1, 0));
    EXPECT_EQ(std::pair(columns.firstVisibleDayOfWeek(), columns.lastVisibleDayOfWeek()), std::pair(1, 5));
}

TEST_F(GridTest, WithNoDayShownThereIsNoVisibleDate)
{
    arrangeWeek(*grid, 0, {});
    // Captured only once the week is arranged, so that the lines compared below come from the two
    // date calls.
    const LogCapture log;
    EXPECT_TRUE(grid->nextVisibleCalendarDateAfterDate(march(5)).isNull());
    EXPECT_TRUE(grid->priorVisibleCalendarDateBeforeDate(march(5)).isNull());
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("nextVisibleCalendarDateAfterDate returning nil for date 200803050000"),
                                        QStringLiteral("priorVisibleCalendarDateBeforeDate returning nil for date 200803050000")}));
    const GridWeekDayCatalogue &columns = grid->weekDayCatalogue();
    EXPECT_EQ(columns.offsetToNextVisibleDayOfWeekFromDayOfWeek(2), 0);
    EXPECT_EQ(columns.offsetToPriorVisibleDayOfWeekFromDayOfWeek(2), 0);
    EXPECT_EQ(columns.dayCount(), 0);
    // With no day shown, the visible range falls back to the whole week, Sunday to Saturday,
    // although the count of days is 0.
    EXPECT_EQ(std::pair(columns.firstVisibleDayOfWeek(), columns.lastVisibleDayOfWeek()), std::pair(0, 6));
}

TEST_F(GridTest, EachColumnHasItsDayNameAndItsDayNameLayout)
{
    // From Monday, so Sunday is the last column.
    arrangeWeek(*grid, 1);
    const CalendarDate start = march(3);
    const QList<GridWeekDay *> days = week(*grid);
    // The list goes by day of the week and the argument by column: column 0 is Monday, days[1],
    // and column 6 is Sunday, days[0].
    EXPECT_EQ(grid->weekDayNameForGridDay(0), days[1]->name());
    EXPECT_EQ(grid->weekDayNameForGridDay(6), days[0]->name());
    EXPECT_TRUE(grid->weekDayNameForGridDay(7).isNull());
    EXPECT_TRUE(grid->weekDayNameForGridDay(-1).isNull());

    // The date follows from the day numbers and not from the column: Sunday 0 less Monday 1 is -1,
    // giving the 2nd and not the 9th. For column 2, Wednesday 3 less 1 is 2, giving the 5th.
    DayLayout *sunday = grid->dayNameLayoutForGridDay(6, start, WhenMissing::Create, WhenStyleless::LeaveStyleless);
    ASSERT_NE(sunday, nullptr);
    EXPECT_EQ(sunday->date(), march(2)) << "one day before the drawing start";
    EXPECT_EQ(grid->dayNameLayoutForGridDay(2, start, WhenMissing::Create, WhenStyleless::LeaveStyleless)->date(),
              march(5));
    EXPECT_EQ(grid->dayNameLayoutForGridDay(7, start, WhenMissing::Create, WhenStyleless::CopyMaster), nullptr);
    EXPECT_EQ(grid->dayNameDisplayStyleForGridDay(6, start), nullptr) << "style-less";
    // Called for its effect: the layout already exists, so nothing has to be made, but it now
    // receives a style copied from the master.
    grid->dayNameLayoutForGridDay(6, start, WhenMissing::AnswerNothing, WhenStyleless::CopyMaster);
    EXPECT_EQ(grid->dayNameDisplayStyleForGridDay(6, start), sunday->displayStyle());
    EXPECT_NE(sunday->displayStyle(), nullptr);

    // The name as drawn: centred, cut at its end, in the style's font and colour.
    DisplayStyle *master = grid->masterDayNameDisplayStyle();
    master->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    master->setTextColor(Qt::darkBlue);
    // The copy gets a colour of its own, so the two looks show which style was used; passing no
    // style falls back to the master's dark blue.
    sunday->displayStyle()->setTextColor(Qt::red);
    const struct
    {
        const DisplayStyle *style;
        QColor color;
    } looks[] = {{nullptr, Qt::darkBlue}, {sunday->displayStyle(), Qt::red}};
    for (const auto &look : looks) {
        const AttributedString name = grid->attributedDayNameForGridDay(6, look.style);
        EXPECT_EQ(name.string(), days[0]->name());
        EXPECT_EQ(name.attributeAt(ParagraphStyleAttributeName, 0).value<ParagraphStyle>(),
                  (ParagraphStyle{TextAlignment::Center, LineBreakMode::TruncatingTail}));
        EXPECT_EQ(name.attributeAt(FontAttributeName, 0).value<QFont>().pointSize(), 9);
        EXPECT_EQ(name.attributeAt(ForegroundColorAttributeName, 0).value<QColor>(), look.color);
    }
    EXPECT_TRUE(grid->attributedDayNameForGridDay(7, nullptr).isEmpty());
}
