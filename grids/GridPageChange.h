#pragma once

#include "platform/values/NestingCounter.h"

#include <optional>

class ElementRedraw;
class Grid;

// A grid around a change of the page it shows (the layout turning its page,
// or the grid's own start rules). Before, the grid stops drawing and asking
// to be drawn, clears its selections, and drops the day layouts of the page
// it leaves (GridPageCells) that add nothing: those without an own style and
// those whose own style archives to exactly the bytes of its master's. After,
// it makes the style-less layouts of the page it comes to, so a click finds
// one, and draws again, also when the new page has no dates. Layouts that
// differ from their master stay from page to page.
class GridPageChange
{
public:
    explicit GridPageChange(Grid &grid) : m_grid(grid) {}
    GridPageChange(const GridPageChange &) = delete;
    GridPageChange &operator=(const GridPageChange &) = delete;

    void prePageChange();
    void postPageChange();

private:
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
