/*
 * Finds an element's kind by dynamic cast and passes the press to the matching handler.
 */
#include "editing/mouse/ElementClicks.h"

#include "grids/CellGrid.h"
#include "grids/mouse/GridMouseEvent.h"
#include "grids/mouse/GridPageView.h"

namespace ElementClicks {

bool willHandleEvent(DisplayItem &item, const GridMouseEvent &press)
{
    auto *grid = dynamic_cast<CellGrid *>(&item);
    // Any element that is not a CellGrid answers false, leaving the press to the later
    // handleMouseDown().
    return grid && grid->willHandleEvent(press);
}

bool handleMouseDown(DisplayItem &item, const GridMouseEvent &press, ElementSelection alreadySelected,
                     GridPageView &view)
{
    if (auto *grid = dynamic_cast<Grid *>(&item))
        return grid->handleMouseDown(press, alreadySelected, view);
    return item.handleMouseDown(press.clickCount, alreadySelected, view.titleEditorHost());
}

} // namespace ElementClicks
