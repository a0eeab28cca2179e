/*
 * Sorts a press inside a grid into a drag of a part, a click on an event or a click on a day.
 * handleMouseDown offers the press to the grid's own handlers in a fixed order, and comes to the
 * cell click only if the grid was selected beforehand and nothing else took the press. The cell
 * click then looks up the day and event under the point and changes the selection or starts
 * editing. The Boolean answers travel back unchanged to the caller.
 */
#include "grids/mouse/GridClicks.h"

#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridDaySelection.h"
#include "grids/GridEventEditing.h"
#include "grids/GridHitTesting.h"
#include "grids/GridPoint.h"
#include "grids/mouse/GridMouseEvent.h"

namespace {

// The program's names for the keys.
constexpr Qt::KeyboardModifier CommandKey = Qt::ControlModifier;
constexpr Qt::KeyboardModifier OptionKey = Qt::AltModifier;

} // namespace

bool GridClicks::handleMouseDown(const GridMouseEvent &event, ElementSelection alreadySelected, GridPageView &view)
{
    const bool wasSelected = alreadySelected == ElementSelection::Selected;
    // Done before the selected-day test below, so days left selected from an earlier time cannot
    // turn the first press on the grid into a drag.
    if (!wasSelected)
        m_grid.clearSelectedDays();
    if (event.hasOnly(CommandKey | OptionKey))
        return m_grid.didDragSeparatorWithEvent(event, view) || m_grid.didDragDayPartWithEvent(event, view);
    const CalendarDate date = m_grid.dateForPoint(m_grid.convertPointFromLayout(event.pagePoint));
    const DayLayout *pressed =
        date.isNull() ? nullptr
                      : m_grid.dayLayoutForDate(date, WhenMissing::AnswerNothing, WhenStyleless::LeaveStyleless);
    const bool onSelectedDay = GridDaySelection(m_grid).isSelectedDayLayout(pressed);
    // On a selected day a plain single press tries the day's parts, while a double click or a
    // command press goes to the events.
    const bool dragsDayPart = onSelectedDay && !event.hasOnly(CommandKey) && event.clickCount == 1;
    const bool taken = dragsDayPart ? m_grid.didDragDayPartWithEvent(event, view)
                                    : m_grid.didClickCalendarEventWithEvent(event, view);
    // On a grid that was not selected, the press ends here even if nothing took it, and no cell is
    // selected.
    if (!wasSelected || taken)
        return taken;
    // The kind's own: a month grid takes its bands first.
    return m_grid.didClickGridElementWithEvent(event, view);
}

bool GridClicks::didClickGridElementWithEvent(const GridMouseEvent &event, GridPageView &view)
{
    const GridPoint point = m_grid.convertPointFromLayout(event.pagePoint);
    const GridDayShape *day = GridHitTesting::dayAtPoint(m_grid, point);
    if (!day || day->date.isNull())
        return clearAll();
    // Takes the last drawn event at the point, the topmost where events overlap.
    ManagedObject *pressedEvent =
        m_grid.showEvents()
            ? GridHitTesting::eventInDayAtPoint(m_grid, *day, point, GridHitTesting::Pick::LastDrawn)
            : nullptr;
    const CalendarDate date = day->date;
    if (!pressedEvent)
        return event.clickCount == 2 ? doubleClickOnDay(date, view) : clickOnDay(event, date);
    if (event.clickCount == 2) {
        // The editor is opened before the selections are cleared, and the answer is false although
        // editing was asked for.
        GridEventEditing(m_grid).editTitleOfEvent(pressedEvent, date, view, TitleSelection::Caret);
        clearAll();
        return false;
    }
    m_grid.clearAllSelections();
    m_grid.selectEvent(pressedEvent, SelectionChange::Replace);
    m_grid.focusUIForEvent();
    return true;
}

bool GridClicks::clickOnDay(const GridMouseEvent &event, const CalendarDate &date)
{
    // Selecting needs a layout to hold on to, so a day without one gets it here, without a style.
    // If none can be had, the click counts as one outside the cells.
    DayLayout *layout = m_grid.dayLayoutForDate(date, WhenMissing::Create, WhenStyleless::LeaveStyleless);
    if (!layout)
        return clearAll();
    GridDaySelection days(m_grid);
    if (event.hasOnly(CommandKey))
        days.toggleSelectedDayLayout(layout);
    else
        days.setSelectedDayLayout(layout);
    return true;
}

bool GridClicks::doubleClickOnDay(const CalendarDate &date, GridPageView &view)
{
    // With events hidden, or on a day outside the interval that the grid does not show, a double
    // click only clears the selections.
    if (!m_grid.showEvents() || !(m_grid.dateInInterval(date) || m_grid.showNonIntervalDays()))
        return clearAll();
    GridEventEditing(m_grid).newCalendarEventOnDate(date, &view);
    return true;
}

// Gives the refusing branches one line that both clears and answers false.
bool GridClicks::clearAll()
{
    m_grid.clearAllSelections();
    return false;
}
