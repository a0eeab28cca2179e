/*
 * Checks how a month grid swaps its day layouts when the page changes. prePageChange holds drawing
 * back and drops the layouts that have no look of their own or one equal to their master's;
 * postPageChange makes those of the new page and lets drawing resume. The expectations are lists
 * of dates, compared per cell kind or, for undo and for a return to the same page, as one text.
 * The last test covers the equality of archived styles on which the dropping rests.
 */
#include "GridFixture.h"

#include "platform/archive/Archive.h"

namespace {

// The dates of the grid's layouts of the kind, sorted, with "*" for an own look.
QStringList layoutDates(const Grid &grid, GridCellKind kind)
{
    QStringList dates;
    for (const DayLayout *layout : grid.dayLayouts().layouts(kind))
        dates << layout->dateString() + (layout->displayStyle() ? QStringLiteral("*") : QString());
    // Sorting frees the expectations from the order in which the grid keeps its layouts, and
    // year-month-day text sorts by date. A date held twice is listed twice, so a duplicate layout
    // fails the comparison.
    dates.sort();
    return dates;
}

std::string allLayoutDates(const Grid &grid)
{
    QStringList lines;
    // One line per kind, left empty when the kind has no layouts, so a layout that moved from one
    // kind to another changes the text.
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

    // Without the red the 15th would carry a plain copy of its master's look and be dropped on
    // leaving; the difference is what keeps it.
    grid->dayLayoutForDate(CalendarDate(2008, 1, 15), WhenMissing::Create)->displayStyle()->setFillColor(Qt::red);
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
    // 24 to 29 February are six days and 1 to 5 April five, which makes 11.
    EXPECT_EQ(layoutDates(*grid, GridCellKind::OutOfInterval).size(), 11);
}

TEST_F(GridTest, APageWithoutDatesMakesNothingAndLeavesDrawingOn)
{
    // No layout has a look of its own here, so the sets that the last postPageChange fills from
    // nothing can be compared with this text in full.
    const std::string before = allLayoutDates(*grid);
    grid->prePageChange();
    document.showPage({});
    grid->postPageChange();
    // Without a start date there is no range to fill, yet the suppression set by prePageChange
    // still has to be lifted, or the grid would stay undrawn.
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
    // The 9th's new look goes into the starting text as 20080109* but out of the undo history, so
    // that the move is the one step left to undo.
    settle();
    const std::string before = allLayoutDates(*grid);
    grid->setStartOffset(1);
    EXPECT_EQ(layoutDates(*grid, GridCellKind::Title), QStringList{QStringLiteral("20080127")});
    expectOneUndoStep(document.undoManager, [this] { return allLayoutDates(*grid); }, before,
                      "GridChangeStartOffsetActionName");
}

TEST_F(GridTest, LeavingAPageDropsTheLayoutsWhoseLookIsExactlyTheirMasters)
{
    DisplayStyle *master = grid->masterInIntervalDisplayStyle();
    master->setFillColor(Qt::yellow);
    master->setFrameThickness(2.5f);
    const auto ownLook = [this](const CalendarDate &date) {
        return grid->dayLayoutForDate(date, WhenMissing::Create)->displayStyle();
    };
    ownLook(CalendarDate(2008, 1, 14));
    // A lock counts as a difference, since a master cannot be locked, so this day is kept even
    // with its master's colours.
    ownLook(CalendarDate(2008, 1, 15))->setLocked(true);
    ownLook(CalendarDate(2008, 1, 16));
    ownLook(CalendarDate(2008, 1, 17))->setFillColor(Qt::yellow);
    ownLook(CalendarDate(2008, 1, 18))->setFillColor(Qt::red);
    // 31 December lies outside the month, so its look is measured against the out-of-interval
    // master and not the yellow one.
    ownLook(CalendarDate(2007, 12, 31));
    grid->titleLayoutForDate(CalendarDate(2007, 12, 30), WhenMissing::Create, WhenStyleless::CopyMaster);
    // Copied to the days that follow the master: they still match it.
    master->setShape(DisplayStyle::StarShape);
    settle();

    grid->prePageChange();
    EXPECT_EQ(layoutDates(*grid, GridCellKind::InInterval), (QStringList{"20080115*", "20080118*"}))
        << "the same colour set again archives to the same bytes";
    EXPECT_TRUE(layoutDates(*grid, GridCellKind::OutOfInterval).isEmpty());
    EXPECT_TRUE(layoutDates(*grid, GridCellKind::Title).isEmpty());

    document.showPage(CalendarDate(2008, 2, 1));
    grid->postPageChange();
    // February 2008: 27 January to 1 March.
    EXPECT_EQ(layoutDates(*grid, GridCellKind::InInterval).size(), 29 + 2);
    // 27 to 31 January and 1 March make six; nothing is added to them, as the look of 31 December
    // was dropped.
    EXPECT_EQ(layoutDates(*grid, GridCellKind::OutOfInterval).size(), 6);
    EXPECT_EQ(layoutDates(*grid, GridCellKind::Title), QStringList{QStringLiteral("20080127")});
    EXPECT_EQ(layoutDates(*grid, GridCellKind::DayName).size(), 7);
}

TEST_F(GridTest, EqualLooksArchiveToEqualBytesHoweverTheirValuesWereSet)
{
    const auto newStyle = [this] { return document.context.insertNewObject<DisplayStyle>(DisplayStyleEntity); };
    DisplayStyle *one = newStyle();
    one->setFillColor(QColor::fromRgbF(0.2f, 0.4f, 0.6f));
    one->setShape(DisplayStyle::RoundedRectangleShape);
    one->setFrameThickness(1.5f);
    one->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    DisplayStyle *other = newStyle();
    other->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    other->setFrameThickness(1.5f);
    other->setShape(DisplayStyle::RoundedRectangleShape);
    other->setFillColor(QColor::fromRgbF(0.2f, 0.4f, 0.6f));
    DisplayStyle *read = newStyle();
    read->setFromDictionaryRepresentation(one->dictionaryRepresentation());

    const std::optional<QByteArray> bytes = Archive::encode(one->dictionaryRepresentation());
    // A failed encoding gives an empty optional, and two empty optionals compare equal, so the
    // test has to stop here before the comparisons could pass on failures.
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Archive::encode(other->dictionaryRepresentation()), bytes);
    EXPECT_EQ(Archive::encode(read->dictionaryRepresentation()), bytes);
    other->setFrameThickness(1.25f);
    EXPECT_NE(Archive::encode(other->dictionaryRepresentation()), bytes);
}
