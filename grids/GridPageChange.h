#pragma once

#include "model/GridCellKind.h"
#include "platform/values/CalendarDate.h"
#include "platform/values/NestingCounter.h"

#include <functional>
#include <optional>

class ElementRedraw;
class Grid;

// A grid around a change of the page it shows (the layout turning its page,
// or the grid's own start rules). Before, the grid stops drawing and asking
// to be drawn, and drops the day layouts of the page it leaves that have no
// own style; after, it makes the style-less layouts of the page it comes to
// (its title, its day names and every drawn date, so a click finds one) and
// draws again, also when the new page has no dates. Layouts with an own
// style stay from page to page.
class GridPageChange
{
public:
    explicit GridPageChange(Grid &grid) : m_grid(grid) {}
    GridPageChange(const GridPageChange &) = delete;
    GridPageChange &operator=(const GridPageChange &) = delete;

    void prePageChange();
    void postPageChange();

private:
    // The kind and date of each layout the page on show has: the title, the
    // day names, then the drawn dates in order. None without drawing dates.
    void forEachPageLayout(const std::function<void(GridCellKind kind, const CalendarDate &date)> &visit) const;

    // Redraw requests and drawing, held from one call to the other.
    struct Held
    {
        explicit Held(ElementRedraw &redraw);
        NestingCounter::Scope noRequests;
        NestingCounter::Scope noDrawing;
    };

    Grid &m_grid;
    std::optional<Held> m_held;
};
