/*
 * Checks how dragging and double-clicking the gaps between a month grid's cells resizes its rows
 * and columns. The fixture lays out one month; a test presses in the middle of a gap, and the
 * press starts a drag in the recording view's driver, which then gets the moves and the release. A
 * step stores a fraction in the month's own row record or in the column record that the months
 * share, and the tests read it back there, in the new layout and in the read-outs. Changes that
 * are to be undone separately need a turn of the event loop between them.
 */
#include "MonthGridFixture.h"

#include "grids/mouse/MonthGridSeparators.h"
#include "support/GeometryPrinting.h"
#include "support/RecordingGridPageView.h"

#include <QTest>

namespace {

const CalendarDate FebruaryOf2009(2009, 2, 1);
const CalendarDate March2009(2009, 3, 1);

std::string edgesOf(const CellGridGeometry &geometry)
{
    QStringList edges;
    for (const QList<float> *along : {&geometry.rowEdges(), &geometry.columnEdges()})
        for (const float edge : *along)
            edges << QString::number(edge);
    return edges.join(QLatin1Char(' ')).toStdString();
}

} // namespace

// February 2009 in weeks from Monday: five rows and seven columns of the
// test grid, whose cells share (14.5, 16.5, 692, 510) with 4 points between
// them. Even rows end 98, 201, 304 and 407 points below the grid's top, so
// the row gaps begin at 114.5, 217.5, 320.5 and 423.5.
class SeparatorDragTest : public MonthGridTest
{
protected:
    // 1 February 2009 is a Sunday, so in weeks from Monday it closes the first row and the 28 days
    // take five rows; weeks from Sunday would fill just four and shift the figures below. The undo
    // tests run the stack down to empty, so this set-up must leave nothing to undo.
    SeparatorDragTest()
    {
        document.showPage(FebruaryOf2009);
        arrangeWeek(*grid, 1);
        settle();
    }

    // Built anew from the current layout at each call, so after a drag the middles below are those
    // of the moved gaps. A list taken earlier keeps the old positions.
    MonthGridSeparators separators() { return MonthGridSeparators(grid->geometry()); }
    QPointF middleOfRowGap(int index) { return separators().horizontalSeparators().at(index).center(); }
    QPointF middleOfColumnGap(int index) { return separators().verticalSeparators().at(index).center(); }

    bool press(const QPointF &point, int clickCount = 1)
    {
        return grid->didDragSeparatorWithEvent(pressAt(PagePoint(point), clickCount), view);
    }

    // Looks without making the record, so null means that February has no row sizes of its own.
    // The tests that write sizes call the one-argument form instead and use its answer at once.
    GridDimensions *februaryRows() { return grid->intervalDimensionsForDate(FebruaryOf2009, WhenMissing::AnswerNothing); }

    RecordingGridPageView view;
};

TEST_F(SeparatorDragTest, GapsLieBetweenTheCellsAndAreAtLeastTwoPointsThick)
{
    const CellGridGeometry &layout = grid->geometry();
    const QList<QRectF> rows = separators().horizontalSeparators();
    const QList<QRectF> columns = separators().verticalSeparators();
    ASSERT_EQ(rows.size(), 4);
    ASSERT_EQ(columns.size(), 6);
    EXPECT_EQ(rows[0], QRectF(14.5, 114.5, 692, 4));
    // Each cell is a point smaller than its slot.
    for (int i = 0; i < 4; ++i) {
        // QRectF::bottom() is y + height, so the 1 added here is the point by which a cell falls
        // short of its slot, not QRect's off-by-one.
        EXPECT_EQ(rows[i].top(), layout.cellRect(i, 0).bottom() + 1);
        EXPECT_EQ(rows[i].bottom(), layout.cellRect(i + 1, 0).top());
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(columns[i].left(), layout.cellRect(0, i).right() + 1);
        EXPECT_EQ(columns[i].right(), layout.cellRect(0, i + 1).left());
        EXPECT_EQ(columns[i].height(), 510);
    }

    grid->setVertSpacing(0);
    grid->setHorizSpacing(1);
    for (const QRectF &gap : separators().horizontalSeparators())
        EXPECT_EQ(gap.height(), 2);
    for (const QRectF &gap : separators().verticalSeparators())
        EXPECT_EQ(gap.width(), 2);
}

TEST_F(SeparatorDragTest, OnlyAGridWithSeveralRowsAndColumnsHasGaps)
{
    // Several rows have one gap fewer than rows, but an empty axis takes away the gaps of the
    // other too: 0 rows of 7 columns have no column gaps, where 1 row has 6.
    const struct
    {
        int rows;
        int columns;
        qsizetype rowGaps;
        qsizetype columnGaps;
    } grids[] = {{5, 7, 4, 6}, {6, 1, 5, 0}, {1, 7, 0, 6}, {1, 1, 0, 0}, {0, 7, 0, 0}, {5, 0, 0, 0}};
    for (const auto &shape : grids) {
        SCOPED_TRACE(testing::Message() << shape.rows << " rows, " << shape.columns << " columns");
        CellGridGeometry::Inputs inputs;
        inputs.bandArea = inputs.gridArea = QRectF(14.5, 14.5, 692, 512);
        inputs.horizSpacing = inputs.vertSpacing = 4;
        inputs.rowCount = shape.rows;
        inputs.columnCount = shape.columns;
        const MonthGridSeparators gaps{CellGridGeometry(inputs)};
        EXPECT_EQ(gaps.horizontalSeparators().size(), shape.rowGaps);
        EXPECT_EQ(gaps.verticalSeparators().size(), shape.columnGaps);
    }

    // A grid without shown days has no gap to press.
    for (GridWeekDay *weekDay : week(*grid))
        weekDay->setShown(false);
    EXPECT_FALSE(press(QPointF(300, 116.5)));
    EXPECT_FALSE(view.driver.isDragging());
}

TEST_F(SeparatorDragTest, RowGapsAreFoundBeforeColumnGapsAndTheLaterOfTwoOverlappingGaps)
{
    using Separator = MonthGridSeparators::Separator;
    using enum MonthGridSeparators::Axis;
    // The point lies in both gaps, and the row gap wins. The middle of column gap 2 is at half the
    // grid's height, y 271.5, inside the third row (221.5 to 320.5), so there only the column gap
    // can answer.
    const QPointF crossing(middleOfColumnGap(2).x(), middleOfRowGap(1).y());
    EXPECT_EQ(separators().separatorAtPoint(GridPoint(crossing)), (Separator{Rows, 1}));
    EXPECT_EQ(separators().separatorAtPoint(GridPoint(middleOfColumnGap(2))), (Separator{Columns, 2}));
    EXPECT_EQ(separators().separatorAtPoint(GridPoint(grid->geometry().cellRect(1, 1).center())), std::nullopt);
    EXPECT_FALSE(press(grid->geometry().cellRect(1, 1).center()));
    EXPECT_FALSE(view.driver.isDragging());

    // Gap 1 dragged up into gap 0 (fractions of the room the rows share).
    GridDimensions *rows = grid->intervalDimensionsForDate(FebruaryOf2009);
    // The rows share 494 points, so row 0 ends at 494 * 0.5 = 247 and row 1 at 494 * 0.495 + 4 =
    // 248.5, floored to 248. The 4-point gaps after them start 1 point apart and overlap by 3.
    rows->setRow(0, 0.5f);
    rows->setRow(1, 0.495f);
    const QRectF first = separators().horizontalSeparators()[0];
    const QRectF second = separators().horizontalSeparators()[1];
    ASSERT_TRUE(first.intersects(second));
    EXPECT_EQ(separators().separatorAtPoint(GridPoint(first.intersected(second).center())), (Separator{Rows, 1}));
}

TEST_F(SeparatorDragTest, ADraggedRowGapStoresItsFractionOfTheWholeGridHeldBetweenItsNeighbours)
{
    ASSERT_TRUE(press(middleOfRowGap(1)));
    EXPECT_TRUE(view.driver.isDragging());
    // Gap 1 may travel from the bottom of gap 0 (118.5) to the top of gap 2
    // (320.5); the rows beside it reach from 114.5 and to 324.5.
    const struct
    {
        qreal pointerY;
        float fraction;
        const char *readOut;
    } steps[] = {
        {260.2, 243.7f / 510, "48%  Above: 146 pt  Below: 64 pt"},
        {0, 102.0f / 510, "20%  Above: 4 pt  Below: 206 pt"},
        {900, 304.0f / 510, "60%  Above: 206 pt  Below: 4 pt"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(testing::Message() << "pointer at y " << step.pointerY);
        // The gap goes to the pointer's y itself: 260.2 is 243.7 below the grid's top at 16.5,
        // hence 243.7/510 or 48%, with 260.2 - 114.5 = 145.7 above and 324.5 - 260.2 = 64.3 below.
        // Pointers at 0 and 900 are held at 118.5 and 320.5.
        view.drag(PagePoint(300, step.pointerY));
        ASSERT_NE(februaryRows(), nullptr) << "the first step makes the month's record";
        EXPECT_TRUE(februaryRows()->custom());
        EXPECT_FLOAT_EQ(februaryRows()->row(1), step.fraction);
        EXPECT_EQ(view.shown.last().toStdString(), step.readOut);
        EXPECT_EQ(view.autoscrolls.last().point, PagePoint(300, step.pointerY));
    }
    for (const int untouched : {0, 2, 3})
        EXPECT_EQ(februaryRows()->row(untouched), GridDimensions::InvalidGridDimensionValue);
    // The layout shares the grid less its spacing: the second row now ends
    // at 304/510 of 494 points, 4 points of spacing on.
    EXPECT_EQ(grid->geometry().rowEdges(), (QList<float>{98, 298, 304, 407, 510}));

    view.release();
    EXPECT_FALSE(view.driver.isDragging());
    EXPECT_TRUE(view.shown.last().isNull()) << "the read-out goes with the release";
    view.drag(PagePoint(300, 150));
    EXPECT_FLOAT_EQ(februaryRows()->row(1), 304.0f / 510) << "no drag after the release";

    // The first and last gaps stop a gap's thickness from the grid's edges.
    ASSERT_TRUE(press(middleOfRowGap(0)));
    view.drag(PagePoint(300, -40));
    EXPECT_FLOAT_EQ(februaryRows()->row(0), 4.0f / 510);
    view.release();
    ASSERT_TRUE(press(middleOfRowGap(3)));
    view.drag(PagePoint(300, 900));
    EXPECT_FLOAT_EQ(februaryRows()->row(3), 506.0f / 510);
    view.release();

    document.showPage(March2009);
    EXPECT_EQ(grid->intervalDimensionsForDate(March2009, WhenMissing::AnswerNothing), nullptr)
        << "rows are sized for their month only";
}

TEST_F(SeparatorDragTest, ADraggedColumnGapHoldsForEveryMonth)
{
    // Columns end at 95, 194, 294, 393, ... points from the grid's left:
    // gap 2 travels from 212.5 to 407.5.
    ASSERT_TRUE(press(middleOfColumnGap(2)));
    // Only x counts for a column gap: 350.3 - 14.5 = 335.8 of 692. The columns beside it reach
    // from 208.5 and to 411.5, which gives the read-out's 141.8 and 61.2 points, rounded.
    view.drag(PagePoint(350.3, 40));
    view.release();
    EXPECT_FLOAT_EQ(grid->calendarDimensions()->column(2), 335.8f / 692);
    EXPECT_EQ(view.shown[view.shown.size() - 2].toStdString(), "49%  Left: 142 pt  Right: 61 pt");
    EXPECT_EQ(februaryRows(), nullptr) << "no row record for a column";

    const QList<float> columns = grid->geometry().columnEdges();
    // 668 is 692 less six spaces of 4 points, and 8 is the two spaces before the third column, so
    // it ends at 332.
    EXPECT_EQ(columns[2], std::floor(668 * (335.8f / 692) + 8));
    document.showPage(March2009);
    EXPECT_EQ(grid->geometry().columnEdges(), columns);
}

TEST_F(SeparatorDragTest, EachStepOfADragIsOneUndoStepNamedDrag)
{
    std::vector<std::string> states{edgesOf(grid->geometry())};
    ASSERT_TRUE(press(middleOfRowGap(2)));
    // Row 2 ends at 304 and then at 282, 263 and 331. Finishing the event loop's turn after each
    // move keeps the moves apart as undo steps.
    for (const qreal y : {300.0, 280.0, 350.0}) {
        view.drag(PagePoint(300, y));
        EventLoopTurn::finish();
        states.push_back(edgesOf(grid->geometry()));
        EXPECT_NE(states.back(), states[states.size() - 2]);
    }
    view.drag(PagePoint(300, 350));
    EventLoopTurn::finish();
    view.release();

    // Counts down over the three moves; undoing move n must bring back the layout before it,
    // states[n - 1]. If the repeated move to 350 had added a fourth step, the first undo would
    // change nothing and fail here.
    for (size_t step = 3; step > 0; --step) {
        EXPECT_EQ(document.undoManager.undoActionName(), localizedUndoActionName("DragActionName"));
        document.undoManager.undo();
        EXPECT_EQ(edgesOf(grid->geometry()), states[step - 1]) << "holding still added no step";
    }
    EXPECT_FALSE(document.undoManager.canUndo());
    EXPECT_EQ(februaryRows(), nullptr) << "the record made by the first step goes with it";
    for (size_t step = 1; step <= 3; ++step) {
        document.undoManager.redo();
        EXPECT_EQ(edgesOf(grid->geometry()), states[step]);
    }
}

TEST_F(SeparatorDragTest, ADoubleClickSpacesTheMonthsRowsOrEveryMonthsColumnsEvenly)
{
    grid->intervalDimensionsForDate(FebruaryOf2009)->setRow(0, 0.3f);
    grid->intervalDimensionsForDate(March2009)->setRow(0, 0.3f);
    grid->calendarDimensions()->setColumn(0, 0.3f);
    settle();
    const std::string custom = edgesOf(grid->geometry());

    EXPECT_TRUE(press(middleOfRowGap(0), 2));
    EXPECT_FALSE(view.driver.isDragging());
    EXPECT_FALSE(februaryRows()->custom());
    EXPECT_EQ(februaryRows()->row(0), GridDimensions::InvalidGridDimensionValue);
    EXPECT_TRUE(grid->intervalDimensionsForDate(March2009)->custom()) << "another month keeps its rows";
    EXPECT_TRUE(grid->calendarDimensions()->custom());
    EXPECT_EQ(grid->geometry().rowEdges(), (QList<float>{98, 201, 304, 407, 510}));
    EventLoopTurn::finish();
    const std::string evenRows = edgesOf(grid->geometry());

    EXPECT_TRUE(press(middleOfColumnGap(0), 2));
    EXPECT_FALSE(grid->calendarDimensions()->custom());
    EXPECT_EQ(grid->geometry().columnEdges()[0], 95);
    EventLoopTurn::finish();

    EXPECT_EQ(document.undoManager.undoActionName(), localizedUndoActionName("DragActionName"));
    document.undoManager.undo();
    EXPECT_EQ(edgesOf(grid->geometry()), evenRows);
    document.undoManager.undo();
    EXPECT_EQ(edgesOf(grid->geometry()), custom);

    // A month without a record of its own is evenly spaced already.
    document.showPage(CalendarDate(2009, 4, 1));
    // The press still counts as handled, but it must not make a record just to clear it.
    EXPECT_TRUE(press(middleOfRowGap(0), 2));
    EXPECT_EQ(grid->intervalDimensionsForDate(CalendarDate(2009, 4, 1), WhenMissing::AnswerNothing), nullptr);
}

// The periodic events, with a real event loop: the drag keeps stepping and
// the view keeps scrolling while the pointer is held still, at the last
// point it was seen at, until the release.
TEST_F(SeparatorDragTest, HeldStillTheDragStepsOnAndScrollsUntilTheRelease)
{
    const std::string before = edgesOf(grid->geometry());
    ASSERT_TRUE(press(middleOfRowGap(1)));
    view.drag(PagePoint(300, 260.2));
    ASSERT_EQ(view.autoscrolls.size(), 1);

    // The one drag accounts for the first scroll, so the other three can come only from the
    // periodic events. The 20 seconds are just a limit: the wait ends once the fourth has come.
    ASSERT_TRUE(QTest::qWaitFor([this] { return view.autoscrolls.size() >= 4; }, 20000));
    for (const RecordingGridPageView::Autoscroll &scroll : view.autoscrolls)
        EXPECT_EQ(scroll.point, PagePoint(300, 260.2)) << "at the last point the pointer was seen at";
    EXPECT_EQ(view.shown.last().toStdString(), "48%  Above: 146 pt  Below: 64 pt");

    view.release();
    const qsizetype scrolls = view.autoscrolls.size();
    // Several periods go by; whenever they come, no step comes with them.
    QTest::qWait(300);
    EXPECT_EQ(view.autoscrolls.size(), scrolls) << "the periodic events stop with the release";

    // The steps held still changed nothing and left nothing to undo.
    document.undoManager.undo();
    EXPECT_EQ(edgesOf(grid->geometry()), before);
    EXPECT_FALSE(document.undoManager.canUndo());
}
