#pragma once

#include "model/GridCellKind.h"

#include <QSet>

class DisplayStyle;
class Grid;

// The styles a drag inside a grid changes, such as a day number dragged to
// a new place. For a selected day, the styles of the selection. For any
// other, the styles of what the inspector edits (EditedGridPart): the
// masters for the whole calendar, the current page's inspected styles for
// the page; of both kinds of day where it edits all days, else of the
// dragged day's kind only, whichever kind the inspector shows. While it
// edits the selected days, a day outside them has none.
class GridDragTargets
{
public:
    enum class Source {
        // The dragged day is one of the selected days.
        Selection,
        // It is not: what the inspector edits decides.
        InspectedPart,
    };

    explicit GridDragTargets(Grid &grid) : m_grid(grid) {}

    // `dayKind` is the dragged day's, in the interval or out of it.
    QSet<DisplayStyle *> targetDisplayStylesForDrag(GridCellKind dayKind, Source source) const;

private:
    Grid &m_grid;
};
