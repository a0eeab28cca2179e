#pragma once

#include "graphics/SpacePoint.h"
#include "platform/values/CalendarDate.h"

class Grid;
class GridPageView;
class ManagedObject;
class QMenu;

// The page's contextual menu over a grid, for a point of the page where the
// menu was asked for (the grid finds what lies under it in its own space,
// turned and all): which event entries apply there and what they do. Asking about an event under
// the point that is not selected in the grid selects it alone, so that the
// menu acts on it; the entries that change events are offered for exactly
// one selected event. Cut, Copy and Delete act on the grid's selected
// events (the calendar's event clipboard), and the type entry switches them
// between all-day and timed; Paste puts the clipboard's events on the day
// under the point and selects them; New Event makes one there and edits its
// title in the view (GridEventEditing::newCalendarEventOnDate).
class GridContextMenu
{
public:
    // Carried as the menu items' data.
    enum Command {
        CutEvent = 1,
        CopyEvent,
        PasteEvent,
        DeleteEvent,
        ToggleEventType,
        NewEvent,
    };

    explicit GridContextMenu(Grid &grid) : m_grid(grid) {}

    bool canCXMMakeNewEventAtPoint(const PagePoint &point);
    bool canCXMPasteEventAtPoint(const PagePoint &point);
    bool canCXMCutCopyDeleteEventAtPoint(const PagePoint &point);
    bool canCXMModifyEventAtPoint(const PagePoint &point) { return canCXMCutCopyDeleteEventAtPoint(point); }

    // Nothing without events selected in the grid.
    void cxmCutEventAtPoint(const PagePoint &point);
    void cxmCopyEventAtPoint(const PagePoint &point);
    void cxmDeleteEventAtPoint(const PagePoint &point);
    void cxmPasteEventAtPoint(const PagePoint &point);
    void cxmToggleEventTypeAtPoint(const PagePoint &point);
    // Nothing off the grid's days.
    void cxmNewEventAtPoint(const PagePoint &point, GridPageView *view);

    bool canPerform(Command command, const PagePoint &point);
    void perform(Command command, const PagePoint &point, GridPageView *view);
    // The entries that apply at `point`, titled from "OVStrings" (the type
    // entry by what the event under the point would become), each performing
    // its command there when chosen (while the grid lives) for `view`, which
    // outlives the menu.
    void addEventEntries(QMenu &menu, const PagePoint &point, GridPageView *view);

private:
    // What lies under the page point, in the grid's own space.
    CalendarDate dateAt(const PagePoint &point);
    ManagedObject *eventAt(const PagePoint &point);

    Grid &m_grid;
};
