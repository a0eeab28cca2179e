#include "GridFixture.h"

namespace {

// The dates of the grid's layouts of the kind, sorted, with "*" for an own look.
QStringList layoutDates(const Grid &grid, GridCellKind kind)
{
    QStringList dates;
    for (const DayLayout *layout : grid.dayLayouts().layouts(kind))
        dates << layout->dateString() + (layout->displayStyle() ? QStringLiteral("*") : QString());
    dates.sort();
    return dates;
}

std::string allLayoutDates(const Grid &grid)
{
    QStringList lines;
    for (GridCellKind kind : AllGridCellKinds)
        lines << layoutDates(grid, kind).join(QLatin1Char(' '));
    return lines.join(QLatin1Char('\n')).toStdString();
}

QStringList dayRange(const CalendarDate &first, const CalendarDate &last)
{
    QStringList dates;
    for (CalendarDate date = first; date <= last; date = date.dateByAddingOneDay())
        dates << date.descriptionDateOnly();
    return dates;
}

} // namespace

TEST_F(GridTest, ThePageOnShowHasItsStyleLessLayoutsAndLeavingItDropsOnlyThose)
{
    // January 2008 from Sunday: 30 December to 2 February.
    EXPECT_EQ(layoutDates(*grid, GridCellKind::Title), QStringList{QStringLiteral("20071230")});
    EXPECT_EQ(layoutDates(*grid, GridCellKind::DayName), dayRange(CalendarDate(2007, 12, 30), CalendarDate(2008, 1, 5)));
    EXPECT_EQ(layoutDates(*grid, GridCellKind::InInterval), dayRange(CalendarDate(2008, 1, 1), CalendarDate(2008, 1, 31)));
    EXPECT_EQ(layoutDates(*grid, GridCellKind::OutOfInterval),
              (QStringList{"20071230", "20071231", "20080201", "20080202"}));

    grid->dayLayoutForDate(CalendarDate(2008, 1, 15), WhenMissing::Create);
    grid->selection().setSelectedDayLayouts({grid->dayLayoutForDate(CalendarDate(2008, 1, 16), WhenMissing::AnswerNothing)});
    grid->prePageChange();
    EXPECT_TRUE(grid->redraw().drawingSuppressed());
    EXPECT_TRUE(grid->redraw().needsDisplaySuppressed());
    EXPECT_TRUE(grid->selection().selectedDayLayouts().isEmpty());
    EXPECT_EQ(layoutDates(*grid, GridCellKind::InInterval), QStringList{QStringLiteral("20080115*")});
    for (GridCellKind kind : {GridCellKind::Title, GridCellKind::DayName, GridCellKind::OutOfInterval})
        EXPECT_TRUE(layoutDates(*grid, kind).isEmpty());

    // March 2008: 24 February to 5 April.
    document.showPage(CalendarDate(2008, 3, 1));
    grid->postPageChange();
    EXPECT_FALSE(grid->redraw().drawingSuppressed());
    EXPECT_FALSE(grid->redraw().needsDisplaySuppressed());
    EXPECT_EQ(layoutDates(*grid, GridCellKind::Title), QStringList{QStringLiteral("20080224")});
    EXPECT_EQ(layoutDates(*grid, GridCellKind::InInterval).size(), 32) << "March and the kept 15 January";
    EXPECT_EQ(layoutDates(*grid, GridCellKind::OutOfInterval).size(), 11);
}

TEST_F(GridTest, APageWithoutDatesMakesNothingAndLeavesDrawingOn)
{
    const std::string before = allLayoutDates(*grid);
    grid->prePageChange();
    document.showPage({});
    grid->postPageChange();
    EXPECT_FALSE(grid->redraw().drawingSuppressed());
    EXPECT_FALSE(grid->redraw().needsDisplaySuppressed());
    for (GridCellKind kind : AllGridCellKinds)
        EXPECT_TRUE(layoutDates(*grid, kind).isEmpty());

    // Nor without a shown week day.
    document.showPage(CalendarDate(2008, 1, 1));
    arrangeWeek(*grid, 0, {});
    grid->postPageChange();
    EXPECT_FALSE(grid->redraw().drawingSuppressed());
    EXPECT_TRUE(layoutDates(*grid, GridCellKind::InInterval).isEmpty());
    // A post without a pre (the grid was on no page before) is harmless.
    arrangeWeek(*grid, 0);
    grid->postPageChange();
    EXPECT_EQ(allLayoutDates(*grid), before);
}

TEST_F(GridTest, MovingTheMonthMovesThePagesLayoutsInTheSameStep)
{
    grid->dayLayoutForDate(CalendarDate(2008, 1, 9), WhenMissing::Create);
    settle();
    const std::string before = allLayoutDates(*grid);
    grid->setStartOffset(1);
    EXPECT_EQ(layoutDates(*grid, GridCellKind::Title), QStringList{QStringLiteral("20080127")});
    expectOneUndoStep(document.undoManager, [this] { return allLayoutDates(*grid); }, before,
                      "GridChangeStartOffsetActionName");
}
