#pragma once

class CalendarLayout;

// One change of a layout's current page, in this order: the page asked for
// is brought into range; when it is another page, text editing in the window
// ends, "CalendarLayoutCurrentPageWillChangeNotification" is posted, the old
// page's elements get prePageChange, the page is stored, its start date and
// interval page are worked out again, the new page's elements get
// postPageChange and "CalendarLayoutCurrentPageDidChangeNotification" is
// posted, all of it one undo step named "ChangePageActionName"; last, the
// selected elements the new page holds become the selection, when there are
// any (otherwise the selection stays as it was). Asking for the page shown
// only works out its start date again: no notification, hook or undo step.
//
// For output (printing, export) the page changes the same way, with the same
// notifications and hooks, but registers no undo step and leaves the
// selection and any text being edited alone.
class CurrentPageChange
{
public:
    enum class Purpose {
        UserChange,
        Output,
    };

    static void change(CalendarLayout &layout, int page, Purpose purpose);
};
