/*
 * Runs the two pure look-ups for a target grid, one for a new event and one for a jump to a date,
 * over a table of situations. Each row builds its own document with a month grid and a set of mini
 * calendars on the first page. It then hands both look-ups the same item list, selection and date,
 * and compares the returned pointers.
 */
#include "support/CalendarDocumentFixture.h"

#include "document/commands/ElementCreation.h"
#include "document/commands/GoToDateTargetGrid.h"
#include "grids/Grid.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(TargetGrid, NewEventsAndJumpsGoToTheGridThatShowsTheDay)
{
    // Mini is a possible answer that no row expects. The helper below would turn it into null,
    // like None.
    enum Expected { None, MonthGrid, Mini };
    struct Case
    {
        const char *name;
        bool gridSelected;
        bool gridShowsEvents;
        bool withMonthGrid;
        CalendarDate date;
        Expected newEvent;
        Expected goToDate;
    };
    const CalendarDate inJanuary(2008, 1, 10);
    // For 10 June the outcomes part: a selected grid still takes the new event though it doesn't
    // draw that day, while the jump finds nothing.
    const std::vector<Case> cases{
        {"the selected grid", true, true, true, inJanuary, MonthGrid, MonthGrid},
        {"the grid showing the day", false, true, true, inJanuary, MonthGrid, MonthGrid},
        {"a grid without events takes no new event", false, false, true, inJanuary, None, MonthGrid},
        {"a selected grid without events neither", true, false, true, inJanuary, None, MonthGrid},
        {"mini calendars never count", false, true, false, inJanuary, None, None},
        {"a day no grid draws", true, true, true, CalendarDate(2008, 6, 10), MonthGrid, None},
        {"a day no grid draws, nothing selected", false, true, true, CalendarDate(2008, 6, 10), None, None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CalendarDocument> document = calendarDocument(12);
        CalendarLayout *layout = document->currentLayout();
        layout->setCurrentPage(0);
        auto *grid = dynamic_cast<Grid *>(
            ElementCreation(*document).addDisplayItemOfType(ElementType::MonthGrid, QPointF(300, 300)));
        ASSERT_NE(grid, nullptr);
        grid->setShowEvents(c.gridShowsEvents);
        DisplayItem *mini = ElementCreation(*document).addDisplayItemOfType(ElementType::MiniCalendars, QPointF(300, 300));
        ASSERT_NE(mini, nullptr);
        // A row that takes the grid out must leave gridSelected false and expect None, as the one
        // here does, because the pointer isn't used after the removal.
        if (!c.withMonthGrid)
            layout->removeDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
        EventLoopTurn::finish();
        // The layout lists its items back to front, and the look-ups take them front first.
        QList<DisplayItem *> frontToBack = layout->displayItemsOnPage(0);
        std::reverse(frontToBack.begin(), frontToBack.end());
        const QList<DisplayItem *> selected = c.gridSelected ? QList<DisplayItem *>{grid} : QList<DisplayItem *>{mini};
        const auto expected = [&](Expected e) -> Grid * { return e == MonthGrid ? grid : nullptr; };
        EXPECT_EQ(targetGridForNewEvent(frontToBack, selected, c.date), expected(c.newEvent));
        EXPECT_EQ(targetGridForGoToDate(frontToBack, selected, c.date), expected(c.goToDate));
    }
}
