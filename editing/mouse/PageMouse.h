#pragma once

#include "elements/items/ElementSelection.h"
#include "editing/mouse/GestureUndoStep.h"
#include "grids/mouse/GridDragDriver.h"

#include <memory>
#include <optional>

class BandSelectionDrag;
class CalendarView;
class DisplayItem;
class ElementHandleDrag;
class GridPageView;
class SelectionMoveDrag;
struct GridMouseEvent;

// What the mouse does on the page view, from each press to its release. A
// press on no element pulls a band; Shift alone toggles the element in the
// selection; on a handle of a selected element Command (Ctrl) turns it,
// Command+Option (Ctrl+Alt) locks or unlocks it and any other press resizes
// it; a press on an element's body selects it (alone, unless it was
// selected) and drags the selection. An element gets the press for itself
// when it claims it first (a grid's selected day), with Command+Option,
// when a selected element is locked, or when the drag never moved; a grid
// may then start drags of its own on the view's drag driver.
//
// Each gesture runs as a drag on the driver, so that the pointer held still
// keeps stepping and scrolling; everything one gesture changes is one undo
// step. Locked elements never move, resize or turn by the mouse. A gesture
// called off (Escape, the view losing the keyboard, the window going
// inactive) puts back what it changed and leaves no undo step.
class PageMouse
{
public:
    // What runs, as the overlay and the rulers show it: a move, resize or
    // turn only once it passed the drag threshold.
    enum class Gesture {
        None,
        Moving,
        Resizing,
        Rotating,
        Band,
        GridDrag,
    };

    // `pageView` is what elements handed a press are given.
    PageMouse(CalendarView &view, GridPageView &pageView);
    ~PageMouse();
    PageMouse(const PageMouse &) = delete;
    PageMouse &operator=(const PageMouse &) = delete;

    GridDragDriver &driver() { return m_driver; }

    void pressed(const GridMouseEvent &press);
    void dragged(const GridMouseEvent &event);
    void released(const GridMouseEvent &release);
    void cancel();

    bool isTracking() const { return m_driver.isDragging(); }
    Gesture gesture() const;
    // The handle a resize or turn drags, on the page.
    PagePoint handlePoint() const;

private:
    void toggleInSelection(DisplayItem &item);
    void pressOnHandle(DisplayItem &item, int handle, const GridMouseEvent &press);
    void pressOnBody(DisplayItem &item, const GridMouseEvent &press, ElementSelection alreadySelected);
    // The element's own handling of the press; a drag it starts runs on.
    void passClick(DisplayItem &item, const GridMouseEvent &press, ElementSelection alreadySelected);
    void startBand(const GridMouseEvent &press);
    void run(std::unique_ptr<GridDrag> drag, const GridMouseEvent &press, Gesture kind);
    void ended();

    CalendarView &m_view;
    GridPageView &m_pageView;
    GridDragDriver m_driver;
    Gesture m_running = Gesture::None;
    // The running drag of each kind the view asks about; owned by the driver.
    const SelectionMoveDrag *m_move = nullptr;
    const ElementHandleDrag *m_handle = nullptr;
    std::optional<GestureUndoStep> m_step;
};
