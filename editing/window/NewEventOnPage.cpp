/*
 * Makes an event and, if a grid on the page can show it, opens its title for editing there. A grid
 * is first sought to supply the date; if there is none, a second search uses the date the new
 * event received. The result is the event in either case, and the edited-in-grid flag tells the
 * caller whether it must edit the title elsewhere.
 */
#include "editing/window/NewEventOnPage.h"

#include "document/CalendarDocument.h"
#include "document/commands/GoToDateTargetGrid.h"
#include "editing/CalendarView.h"
#include "editing/PageViewHooks.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridEventEditing.h"
#include "model/CalendarEvent.h"
#include "platform/undo/UndoManager.h"
#include "platform/values/Clock.h"

#include <algorithm>

namespace {

// Days inside and outside the grid's interval both count. With no day selected the result is a
// default date, which make() passes on as no particular day.
CalendarDate earliestSelectedDate(const Grid &grid)
{
    const DayLayout *earliest = grid.selection().earliestSelectedDayLayout(
        grid.dayLayouts(), {GridCellKind::InInterval, GridCellKind::OutOfInterval});
    return earliest ? earliest->date() : CalendarDate();
}

} // namespace

CalendarEvent *NewEventOnPage::make()
{
    // Reset on each call, so an early return never leaves the answer of the previous event.
    m_editedInGrid = false;
    // The view's items are reversed so that both grid searches meet the frontmost first.
    QList<DisplayItem *> frontToBack = m_view.displayItems();
    std::reverse(frontToBack.begin(), frontToBack.end());
    Grid *grid = targetGridForNewEvent(frontToBack, m_document.selectedDisplayItems(), Clock::today());
    const CalendarDate day = grid ? earliestSelectedDate(*grid) : CalendarDate();
    if (grid) {
        // Registration is off only within this block, so making the event below can still be
        // undone.
        const UndoManager::RegistrationOff noUndo(m_document.undoManager());
        grid->clearSelectedDays();
        m_document.setSelectedDisplayItems({grid});
    }
    CalendarEvent *event = m_document.newCalendarEventForDate(day, {}, MoreToCome::No, {});
    if (!event)
        return nullptr;
    // Taken from the event and not from day, which may be unset.
    const CalendarDate startDay = event->startDate().beginningOfDay();
    if (!grid)
        grid = targetGridForGoToDate(frontToBack, m_document.selectedDisplayItems(), startDay);
    // A day too full to draw the event gives it no place to type in.
    if (!grid || !grid->eventOccursOnGrid(*event) || grid->displayRecord().didDrawingOverflowForDate(startDay))
        return event;
    {
        const UndoManager::RegistrationOff noUndo(m_document.undoManager());
        grid->clearSelectedDays();
        m_document.setSelectedDisplayItems({grid});
        grid->selectEvent(event, SelectionChange::Replace);
        }
    m_view.setFocus(Qt::OtherFocusReason);
    m_view.activateWindow();
    GridEventEditing(*grid).editTitleOfEvent(event, startDay, m_view.hooks(), TitleSelection::All);
    m_editedInGrid = true;
    return event;
}
