#include "MonthGridFixture.h"

#include "grids/DisplayStyleDayNumber.h"
#include "grids/EditedGridPart.h"
#include "support/GeometryPrinting.h"
#include "support/RecordingGridPageView.h"

#include <functional>

namespace {

const CalendarDate February2009(2009, 2, 1);
// A Wednesday inside the month, and a Monday of January shown beside it.
const CalendarDate February11(2009, 2, 11);
const CalendarDate January26(2009, 1, 26);

} // namespace

// February 2009 in weeks from Monday; both day masters show their numbers
// in DejaVu Sans 12 at the top left of the cells.
class DayPartDragTest : public MonthGridTest
{
protected:
    DayPartDragTest()
    {
        document.context.setUpTempItemContext();
        document.showPage(February2009);
        arrangeWeek(*grid, 1);
        for (DisplayStyle *master : masters()) {
            master->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 12));
            master->setDayNumberHorizPlacement(0);
            master->setDayNumberVertPlacement(0);
        }
        settle();
    }

    QList<DisplayStyle *> masters() const
    {
        return {grid->masterInIntervalDisplayStyle(), grid->masterOutOfIntervalDisplayStyle()};
    }

    QRectF numberOf(const CalendarDate &date)
    {
        return DisplayStyleDayNumber(*grid->cellDisplayStyle(grid->dayCellKind(date), date))
            .dateNumberRectInDateRect(cellOf(date));
    }

    bool press(const QPointF &point)
    {
        return grid->didDragDayPartWithEvent(pressAt(PagePoint(point), 1, Qt::NoModifier), view);
    }

    // The day's layout selected, with a copy of its master as its own style
    // or without one.
    DayLayout *select(const CalendarDate &date, WhenStyleless styleless)
    {
        DayLayout *layout = grid->dayLayoutForDate(date, WhenMissing::Create, styleless);
        grid->setSelectedDayLayouts({layout});
        return layout;
    }

    static QPointF placement(const DisplayStyle &style)
    {
        return {style.dayNumberHorizPlacement(), style.dayNumberVertPlacement()};
    }

    RecordingGridPageView view;
};

TEST_F(DayPartDragTest, ADayNumberGoesWhereThePointerIsAsFractionsOfItsRoomPinnedToItsEdges)
{
    // A day of the month moves the in-interval master's numbers, a day
    // beside it the out-of-interval master's, and nothing else.
    const struct
    {
        CalendarDate date;
        DisplayStyle *moved;
        DisplayStyle *kept;
    } days[] = {
        {February11, grid->masterInIntervalDisplayStyle(), grid->masterOutOfIntervalDisplayStyle()},
        {January26, grid->masterOutOfIntervalDisplayStyle(), grid->masterInIntervalDisplayStyle()},
    };
    for (const auto &day : days) {
        SCOPED_TRACE(day.date.descriptionDateOnly().toStdString());
        const QRectF room = DisplayStyleDayNumber::placementRectInDateRect(cellOf(day.date));
        const QPointF keptPlacement = placement(*day.kept);
        ASSERT_TRUE(press(numberOf(day.date).center()));
        const struct
        {
            QPointF pointer;
            QPointF placement;
            const char *readOut;
        } steps[] = {
            {room.center(), {0.5, 0.5}, "Across: 50%  Down: 50%"},
            {room.topLeft() + QPointF(room.width() / 4, room.height() * 3 / 4), {0.25, 0.75}, "Across: 25%  Down: 75%"},
            {room.bottomRight() + QPointF(50, 80), {1, 1}, "Across: 100%  Down: 100%"},
            {room.topLeft() - QPointF(20, 5), {0, 0}, "Across: 0%  Down: 0%"},
            {QPointF(room.right() + 3, room.center().y()), {1, 0.5}, "Across: 100%  Down: 50%"},
        };
        for (const auto &step : steps) {
            view.drag(PagePoint(step.pointer));
            EXPECT_FLOAT_EQ(day.moved->dayNumberHorizPlacement(), float(step.placement.x()));
            EXPECT_FLOAT_EQ(day.moved->dayNumberVertPlacement(), float(step.placement.y()));
            EXPECT_EQ(view.shown.last().toStdString(), step.readOut);
        }
        view.release();
        EXPECT_EQ(placement(*day.kept), keptPlacement);
        EXPECT_DOUBLE_EQ(numberOf(day.date).right(), room.right()) << "drawn against the right of its cell now";
    }
}

TEST_F(DayPartDragTest, ASelectedDayMovesTheNumbersOfTheSelectionsStylesOnly)
{
    const CalendarDate february12(2009, 2, 12);
    DisplayStyle *own = select(February11, WhenStyleless::CopyMaster)->displayStyle();
    settle();
    const QRectF room = DisplayStyleDayNumber::placementRectInDateRect(cellOf(February11));
    ASSERT_TRUE(press(numberOf(February11).center()));
    view.drag(PagePoint(room.center()));
    view.release();
    EXPECT_EQ(placement(*own), QPointF(0.5, 0.5));
    for (const DisplayStyle *master : masters())
        EXPECT_EQ(placement(*master), QPointF(0, 0));

    // A selected day without a style of its own is edited through a
    // stand-in, which gives way to a style of the day's own at its first
    // change: a single step reaches that style on both axes.
    DayLayout *styleless = select(february12, WhenStyleless::LeaveStyleless);
    settle();
    ASSERT_EQ(styleless->displayStyle(), nullptr);
    ASSERT_TRUE(press(numberOf(february12).center()));
    view.drag(PagePoint(room.bottomRight() + QPointF(cellOf(february12).x() - cellOf(February11).x(), 0)));
    view.release();
    ASSERT_NE(styleless->displayStyle(), nullptr);
    EXPECT_EQ(placement(*styleless->displayStyle()), QPointF(1, 1));
    EXPECT_EQ(grid->cellDisplayStyle(GridCellKind::InInterval, february12), styleless->displayStyle());
    for (const DisplayStyle *master : masters())
        EXPECT_EQ(placement(*master), QPointF(0, 0));
    EventLoopTurn::finish();
    document.undoManager.undo();
    EXPECT_EQ(styleless->displayStyle(), nullptr) << "one step";
}

TEST_F(DayPartDragTest, ADayNotSelectedMovesTheNumbersOfWhatTheInspectorEdits)
{
    const CalendarDate february12(2009, 2, 12);
    const QRectF room = DisplayStyleDayNumber::placementRectInDateRect(cellOf(January26));
    DisplayStyle *in = grid->masterInIntervalDisplayStyle();
    DisplayStyle *out = grid->masterOutOfIntervalDisplayStyle();
    const struct
    {
        const char *name;
        int part;
        QPointF inMaster;
        QPointF outMaster;
        QPointF pageDay;
    } parts[] = {
        {"all days", EditedGridPart::AllDays, {1, 1}, {1, 1}, {1, 1}},
        {"in-interval days, beside the month", EditedGridPart::InIntervalDays, {0, 0}, {1, 1}, {0, 0}},
        {"the title, beside the month", EditedGridPart::Title, {0, 0}, {1, 1}, {0, 0}},
        {"the selected days", EditedGridPart::SelectedDays, {0, 0}, {0, 0}, {0, 0}},
        {"the page's in-interval days", EditedGridPart::PageInIntervalDays, {0, 0}, {0, 0}, {0, 0}},
        {"the page's days", EditedGridPart::PageAllDays, {0, 0}, {0, 0}, {1, 1}},
    };
    for (const auto &part : parts) {
        SCOPED_TRACE(part.name);
        for (DisplayStyle *master : {in, out}) {
            master->setDayNumberHorizPlacement(0);
            master->setDayNumberVertPlacement(0);
        }
        settle();
        const EditedGridPart::Scope inspected(part.part);
        ASSERT_TRUE(press(numberOf(January26).center()));
        view.drag(PagePoint(room.bottomRight()));
        view.release();
        EXPECT_EQ(placement(*in), part.inMaster);
        EXPECT_EQ(placement(*out), part.outMaster);
        EXPECT_EQ(placement(*grid->cellDisplayStyle(GridCellKind::InInterval, february12)), part.pageDay);
    }
}

TEST_F(DayPartDragTest, EachStepThatMovesTheNumberCanBeUndoneAndHoldingStillAddsNoStep)
{
    const DisplayStyle &master = *grid->masterInIntervalDisplayStyle();
    const QRectF room = DisplayStyleDayNumber::placementRectInDateRect(cellOf(February11));
    ASSERT_TRUE(press(numberOf(February11).center()));
    view.drag(PagePoint(room.center()));
    EventLoopTurn::finish();
    view.drag(PagePoint(room.bottomRight()));
    EventLoopTurn::finish();
    view.drag(PagePoint(room.bottomRight()));
    EventLoopTurn::finish();
    view.release();

    EXPECT_EQ(document.undoManager.undoActionName(), localizedUndoActionName("ChangeDayNumberPositionActionName"));
    document.undoManager.undo();
    EXPECT_EQ(placement(master), QPointF(0.5, 0.5));
    document.undoManager.undo();
    EXPECT_EQ(placement(master), QPointF(0, 0));
    EXPECT_FALSE(document.undoManager.canUndo());
}

TEST_F(DayPartDragTest, APressOnNothingThatCanBeDraggedIsLeftToTheGridsOtherHandling)
{
    const QRectF february12 = cellOf(CalendarDate(2009, 2, 12));

    const struct
    {
        const char *name;
        std::function<void()> arrange;
        QPointF point;
    } presses[] = {
        {"a day's cell beside its number", [] {}, february12.center()},
        {"the gap between two cells", [] {}, QPointF(february12.left() - 2, february12.center().y())},
        {"outside the cells", [] {}, QPointF(5, 5)},
        {"a hidden number", [this] { grid->masterInIntervalDisplayStyle()->setDayNumberVisible(false); },
         numberOf(CalendarDate(2009, 2, 12)).center()},
        {"the number of a day the grid hides", [this] { grid->setShowNonIntervalDays(false); },
         numberOf(January26).center()},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.name);
        press.arrange();
        EXPECT_FALSE(this->press(press.point));
        EXPECT_FALSE(view.driver.isDragging());
        ASSERT_FALSE(view.shown.isEmpty());
        EXPECT_TRUE(view.shown.last().isNull()) << "the read-out is cleared";
    }
}
