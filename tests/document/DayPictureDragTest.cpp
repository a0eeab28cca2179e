/*
 * Drags a picture inside one day of a month grid and checks its offsets, the text shown meanwhile
 * and the undo steps left behind. A press goes to the grid, which answers whether it starts a
 * drag; the recording view then feeds it pointer positions until release. The fixture prepares
 * what a press needs to be accepted: a selected day whose picture is in free mode. The second test
 * takes these conditions away one at a time.
 */
#include "LayoutFixture.h"

#include "grids/DayLayout.h"
#include "grids/DisplayStyleDayNumber.h"
#include "grids/DisplayStyleDrawing.h"
#include "grids/GridConstants.h"
#include "grids/MonthGrid.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "support/RecordingGridPageView.h"

namespace {

const CalendarDate PictureDay(2008, 1, 16);

} // namespace

// A month grid on the document's January page whose 16th has a style of its
// own with a freely placed picture of the document over its cell, the day
// selected.
class DayPictureDragTest : public LayoutTest
{
protected:
    DayPictureDragTest()
        : grid(context()->insertNewObject<MonthGrid>(MonthGridEntity))
    {
        layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
        grid->setupAfterInsert();
        grid->setWidth(700);
        grid->setHeight(520);
        DayLayout *day = grid->dayLayoutForDate(PictureDay, WhenMissing::Create);
        style = day->displayStyle();
        // Without this selection the grid refuses the press, as the second test shows.
        grid->setSelectedDayLayouts({day});
        style->setImageDrawsInShape(false);
        picture = context()->insertNewObject<CalendarImage>(CalendarImageEntity);
        style->setCalendarImage(picture);
        QImage blue(QSize(60, 60), QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        picture->setName(document.addPastedImage(blue, QStringLiteral("blue")));
        picture->setImageMode(CalendarImage::FreeMode);
        settle();
    }

    // Looked up afresh on each call and dereferenced unchecked, so PictureDay must be on the page
    // the grid shows.
    QRectF cell() { return grid->dayShapes().dayForDate(PictureDay)->rect; }
    // A point on the picture, clear of the day number.
    QPointF onPicture()
    {
        // Steps 5 points in from the picture's lower right corner. The checks are EXPECT because
        // ASSERT can't be used in a function that returns a value.
        const QRectF shown = DisplayStyleDrawing(*style).imageRectInDateRect(cell());
        const QPointF point = shown.bottomRight() - QPointF(5, 5);
        EXPECT_TRUE(cell().contains(point));
        EXPECT_FALSE(DisplayStyleDayNumber(*style).dateNumberRectInDateRect(cell()).contains(point));
        return point;
    }
    bool press(const QPointF &point)
    {
        return grid->didDragDayPartWithEvent(pressAt(PagePoint(point), 1, Qt::NoModifier), view);
    }
    QPointF offsets() const { return {picture->xOffset(), picture->yOffset()}; }

    MonthGrid *grid;
    DisplayStyle *style = nullptr;
    CalendarImage *picture = nullptr;
    RecordingGridPageView view;
};

TEST_F(DayPictureDragTest, ASelectedDaysFreePictureSlidesByAsMuchAsThePointerMoved)
{
    const QPointF pressed = onPicture();
    ASSERT_TRUE(press(pressed));
    // Pointer positions and expected offsets both count from the press, not from the previous
    // step: the second move gives 9.5, not 7 + 9.5. The offset keeps its fraction while the text
    // shows 9. The third entry repeats the second to stand for a pointer held still.
    const struct
    {
        QPointF pointer;
        QPointF offsets;
        const char *readOut;
    } steps[] = {
        {pressed + QPointF(7, -3), {7, -3}, "X: 7  Y: -3"},
        {pressed + QPointF(9.5, 2), {9.5, 2}, "X: 9  Y: 2"},
        {pressed + QPointF(9.5, 2), {9.5, 2}, "X: 9  Y: 2"},
    };
    for (const auto &step : steps) {
        view.drag(PagePoint(step.pointer));
        // Finishing the event loop turn after each move lets the moves be undone separately below.
        EventLoopTurn::finish();
        EXPECT_EQ(offsets(), step.offsets);
        EXPECT_EQ(view.shown.last().toStdString(), step.readOut);
    }
    view.release();
    EXPECT_EQ(style->dayNumberHorizPlacement(), 0) << "the number stays";
    // The grid's shared style has no picture, so the change stayed with the day's own style.
    EXPECT_EQ(grid->masterInIntervalDisplayStyle()->calendarImage(), nullptr);

    // Holding still left no step that undoes nothing.
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ChangeImagePlacementActionName"));
    // Three moves left two steps: the first undo goes from (9.5, 2) to (7, -3), the second to (0,
    // 0). A step for the repeated position would make the first undo stay at (9.5, 2).
    undo()->undo();
    EXPECT_EQ(offsets(), QPointF(7, -3));
    undo()->undo();
    EXPECT_EQ(offsets(), QPointF(0, 0));
}

TEST_F(DayPictureDragTest, OnlyAFreePictureOfASelectedDayCanBeSlid)
{
    // Taken while the picture is still free, since its rectangle depends on the image mode.
    const QPointF point = onPicture();
    picture->setImageMode(CalendarImage::StretchedMode);
    EXPECT_FALSE(press(point)) << "placed by its mode";
    // Free mode is restored first, so that the missing selection alone can explain the second
    // refusal.
    picture->setImageMode(CalendarImage::FreeMode);
    grid->clearSelectedDays();
    EXPECT_FALSE(press(point)) << "a day not selected";
    // A refused press must leave no drag running and the picture unmoved.
    EXPECT_FALSE(view.driver.isDragging());
    EXPECT_EQ(offsets(), QPointF(0, 0));
}
