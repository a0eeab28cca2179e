#include "GridFixture.h"

#include "grids/GridHitTesting.h"
#include "model/CalendarEvent.h"
#include "support/CalendarDatePrinting.h"
#include "support/TestDates.h"

// January 2008 in a 700 x 520 month grid at (10.5, 10.5), with its title
// band and its row of day names; the week starts on Sunday, so the drawn
// weeks run from 30 December to 2 February.
class GridHitTestingTest : public GridTest
{
protected:
    GridHitTestingTest()
    {
        grid->setWidth(700);
        grid->setHeight(520);
        grid->setShowTitle(true);
        grid->setShowDayNames(true);
        settle();
    }

    QRectF cellOf(const CalendarDate &date) { return grid->dayShapes().dayForDate(date)->rect; }

    // As the events' layout leaves them: `event` drawn over `rect` in the
    // cell of `date`.
    void draw(Event *event, const CalendarDate &date, const QRectF &rect)
    {
        grid->dayShapes();
        grid->dayShapeCache().addEventShape(date, {event, Region(rect)});
    }

    CalendarEvent *newEvent()
    {
        return document.context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
    }
};

TEST_F(GridHitTestingTest, ADateIsFoundInsideItsCellAndNowhereElse)
{
    const QRectF first = cellOf(jan(1));
    const QRectF next = cellOf(jan(2));
    const QRectF lastDrawn = cellOf(CalendarDate(2008, 2, 2));
    const QRectF title = grid->monthGridTitleRect();
    const QRectF dayName = grid->monthGridDayNameRects().first();
    ASSERT_FALSE(title.isEmpty());
    ASSERT_FALSE(dayName.isEmpty());
    ASSERT_LT(first.right(), next.left()) << "the cells have a gap between them";

    struct Case
    {
        const char *where;
        QPointF point;
        CalendarDate date;
    };
    const Case cases[] = {
        {"a cell's centre", first.center(), jan(1)},
        {"a shown day of the month before", cellOf(CalendarDate(2007, 12, 31)).center(), CalendarDate(2007, 12, 31)},
        {"a cell's top left corner", first.topLeft(), jan(1)},
        {"just inside its right edge", QPointF(first.right() - 0.01, first.center().y()), jan(1)},
        {"its right edge", QPointF(first.right(), first.center().y()), {}},
        {"the gap before the next cell", QPointF((first.right() + next.left()) / 2, first.center().y()), {}},
        {"the next cell's left edge", QPointF(next.left(), next.center().y()), jan(2)},
        {"its bottom edge", QPointF(first.center().x(), first.bottom()), {}},
        {"the last drawn cell's bottom right", lastDrawn.bottomRight() - QPointF(0.01, 0.01), CalendarDate(2008, 2, 2)},
        {"the title band", title.center(), {}},
        {"a day name", dayName.center(), {}},
        {"the element's margin", QPointF(grid->gridRect().left() - 2, first.center().y()), {}},
        {"off the element", QPointF(-50, -50), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grid->dateForPoint(GridPoint(c.point)), c.date) << c.where;
}

TEST_F(GridHitTestingTest, AnEventIsFoundOnlyInsideTheCellHoldingThePoint)
{
    CalendarEvent *meeting = newEvent();
    CalendarEvent *trip = newEvent();
    CalendarEvent *spill = newEvent();
    const QRectF first = cellOf(jan(1));
    const QRectF saturday = cellOf(jan(5));
    const QRectF sunday = cellOf(jan(6));
    // A title near the top of 1 January; a bar from Saturday the 5th to
    // Sunday the 6th, drawn in both rows; a title of the 2nd drawn wide
    // enough to reach back over the 1st.
    draw(meeting, jan(1), QRectF(first.left() + 2, first.top() + 16, first.width() - 4, 14));
    draw(trip, jan(5), QRectF(saturday.left(), saturday.top() + 16, saturday.width(), 10));
    draw(trip, jan(6), QRectF(sunday.left(), sunday.top() + 16, sunday.width(), 10));
    draw(spill, jan(2), QRectF(first.left(), first.top() + 40, 2 * first.width(), 10));

    EXPECT_EQ(grid->eventAtPoint(GridPoint(first.center().x(), first.top() + 20)), meeting) << "on the title";
    EXPECT_EQ(grid->eventAtPoint(GridPoint(saturday.center().x(), saturday.top() + 20)), trip) << "the bar's first week";
    EXPECT_EQ(grid->eventAtPoint(GridPoint(sunday.center().x(), sunday.top() + 20)), trip) << "the bar's second week";
    EXPECT_EQ(grid->eventAtPoint(GridPoint(first.center().x(), first.top() + 45)), nullptr)
        << "the 2nd's event reaching over the 1st is not found from the 1st";
    EXPECT_EQ(grid->eventAtPoint(GridPoint(cellOf(jan(2)).center().x(), first.top() + 45)), spill);

    // The badge of a day whose events did not all fit: no event, but the day.
    const GridPoint badge(first.center().x(), first.bottom() - 6);
    EXPECT_EQ(grid->eventAtPoint(badge), nullptr);
    EXPECT_EQ(grid->dateForPoint(badge), jan(1));
}

TEST_F(GridHitTestingTest, OverlappingEventsAnswerTheFirstDrawnOrTheOneOnTopPassingOverADeletedOne)
{
    CalendarEvent *under = newEvent();
    CalendarEvent *over = newEvent();
    const QRectF first = cellOf(jan(1));
    const QRectF frame(first.left() + 2, first.top() + 16, first.width() - 4, 14);
    draw(under, jan(1), frame);
    draw(over, jan(1), frame);
    const GridPoint point(frame.center());

    EXPECT_EQ(GridHitTesting::eventAtPoint(*grid, point, GridHitTesting::Pick::FirstDrawn), under);
    EXPECT_EQ(GridHitTesting::eventAtPoint(*grid, point, GridHitTesting::Pick::LastDrawn), over);

    document.context.deleteObject(over);
    EXPECT_EQ(GridHitTesting::eventAtPoint(*grid, point, GridHitTesting::Pick::LastDrawn), under)
        << "the cells keep the deleted event by identity until the next pass, and it is passed over";
}
