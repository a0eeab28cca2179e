#pragma once

#include "elements/items/ElementSelection.h"

class DisplayItem;
class GridPageView;
struct GridMouseEvent;

// An element's own side of a press the page view hands on, by its kind: a
// grid takes the press with the view as its page view (it may start drags
// of its own there), any other element with the view's title editors.
namespace ElementClicks {

// Whether the element claims the press before the view would move the
// selection: a day grid's press on a selected day or on an event.
bool willHandleEvent(DisplayItem &item, const GridMouseEvent &press);
// Answers whether the element took the press.
bool handleMouseDown(DisplayItem &item, const GridMouseEvent &press, ElementSelection alreadySelected,
                     GridPageView &view);

} // namespace ElementClicks
