#pragma once

#include "elements/items/ElementTitleEditing.h"
#include "platform/values/CalendarDate.h"

#include <QRectF>

class CalendarEvent;
class Event;
class Grid;
class GridPageView;
class ManagedObject;
class OVDateTokenTextView;
class TitleEditableObject;
class TitleEditorHost;

// What a user edits of events inside a grid: an event's title, in place over
// where the grid drew it, and a new event on a day.
//
// The event whose title is being edited (Grid::eventWithTitleBeingEdited) is
// the running title edit's target (ElementTitleEditing), so it is never stale
// however the edit ends; ending the edit redraws the grid, which makes its
// cells again.
class GridEventEditing
{
public:
    explicit GridEventEditing(Grid &grid) : m_grid(grid) {}

    // deferredEditTitleOfEvent, once the event loop comes round (so that the
    // click that asked for it is over); dropped when the grid, the event or
    // the view is gone by then.
    void editTitleOfEvent(ManagedObject *event, const CalendarDate &date, GridPageView &view,
                          TitleSelection selection);
    // The title editor over the first shape of `event` drawn in the cell of
    // `date`, moved 1 point right and 2 down, 2 points narrower, on whole
    // points of the page; nothing when the event has no shape there. A new
    // event's title is selected, so that typing replaces it.
    void deferredEditTitleOfEvent(ManagedObject *event, const CalendarDate &date, GridPageView &view,
                                  TitleSelection selection);
    // The element's title edit (see ElementTitleEditing::beginTitleEditor);
    // an event's editor covers its cell and grows with its text, and the
    // grid redraws without the event's title under it.
    OVDateTokenTextView *beginTitleEditorInView(TitleEditorHost &host, const QRectF &pageRect,
                                                TitleEditableObject *object, TitleSelection selection);

    // A new calendar event on the day of `date` at the current hour and
    // minute, as one undo step named "CreateCalendarEventActionName" (also
    // when the calendar makes none). Its title is then edited in `view`,
    // selected;
    // without a view, or when the day's events did not all fit in the last
    // pass, the inspector's event pane shows it instead. The grid's days are
    // let go and the event is the grid's one selected event. Null when no
    // event was made.
    CalendarEvent *newCalendarEventOnDate(const CalendarDate &date, GridPageView *view);

private:
    Grid &m_grid;
};
