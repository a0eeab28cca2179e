#include "GridFixture.h"

#include "grids/DayLayout.h"
#include "grids/GridDisplayRecord.h"
#include "model/CalendarEvent.h"

#include <gtest/gtest.h>

class GridDisplayRecordTest : public GridTest
{
protected:
    CalendarEvent *newEvent()
    {
        return document.context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
    }

    GridDisplayRecord record;
};

TEST_F(GridDisplayRecordTest, AnEventDrawnInThreeCellsIsCountedThriceWithItsThreeOutlines)
{
    CalendarEvent *event = newEvent();
    CalendarEvent *other = newEvent();
    for (int cell = 0; cell < 3; ++cell) {
        QPainterPath outline;
        outline.addRect(QRectF(10 + 20 * cell, 10, 18, 8));
        record.addDisplayedEvent(event, outline);
    }
    record.addDisplayedEvent(other);

    EXPECT_EQ(record.displayedCount(event), 3);
    EXPECT_EQ(record.displayedEventPaths(event).size(), 3);
    EXPECT_TRUE(record.displayedEventPaths(other).isEmpty());
    EXPECT_EQ(record.displayedEvents(), (QList<const Event *>{event, other}));
    EXPECT_TRUE(record.isEventShowing(other));

    record.offset(5, -2, GridDisplayRecord::CellRects::Keep);
    EXPECT_EQ(record.displayedEventPaths(event).last().boundingRect(), QRectF(55, 8, 18, 8));

    record.resetDisplayedEvents();
    EXPECT_FALSE(record.isEventShowing(event));
    EXPECT_FALSE(record.hasDisplayedEvents());
}

TEST_F(GridDisplayRecordTest, CellRectanglesAreDroppedByTheZeroRectangleAndMoveOnlyWhenAsked)
{
    auto *layout = document.context.insertNewObject<DayLayout>(QStringLiteral("DayLayout"));
    record.setDisplayRect(layout, QRectF(10, 20, 30, 40));
    record.setDisplayRect(nullptr, QRectF(1, 1, 1, 1));

    record.offset(1, 1, GridDisplayRecord::CellRects::Keep);
    EXPECT_EQ(record.displayRect(layout), QRectF(10, 20, 30, 40));
    record.offset(1, 1, GridDisplayRecord::CellRects::Move);
    EXPECT_EQ(record.displayRect(layout), QRectF(11, 21, 30, 40));

    record.setDisplayRect(layout, QRectF());
    EXPECT_FALSE(record.displayRect(layout).has_value());
}

TEST_F(GridDisplayRecordTest, AMovedGridTakesWhatItDrewAlongAndItsCellsOnlyWhileDaysAreSelected)
{
    document.context.setUpTempItemContext();
    CalendarEvent *event = newEvent();
    DayLayout *day =
        grid->dayLayoutForDate(CalendarDate(2008, 1, 8), WhenMissing::Create, WhenStyleless::LeaveStyleless);
    QPainterPath outline;
    outline.addRect(QRectF(10, 10, 18, 8));
    grid->displayRecord().addDisplayedEvent(event, outline);
    grid->displayRecord().setDisplayRect(day, QRectF(10, 20, 30, 40));

    grid->offset(QPointF(5, -2));
    EXPECT_EQ(grid->displayRecord().displayedEventPaths(event).first().boundingRect(), QRectF(15, 8, 18, 8));
    EXPECT_EQ(grid->displayRecord().displayRect(day), QRectF(10, 20, 30, 40)) << "no day selected";

    grid->setSelectedDayLayouts({day});
    grid->offset(QPointF(5, -2));
    EXPECT_EQ(grid->displayRecord().displayRect(day), QRectF(15, 18, 30, 40));
}
