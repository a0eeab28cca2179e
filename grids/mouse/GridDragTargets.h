#pragma once

#include "model/GridCellKind.h"

#include <QList>

class DisplayStyle;
class Grid;

// The styles a drag inside a grid changes, such as a day number dragged to
// a new place: for a selected day, the styles of the selection; for any
// other, the styles of the cells the inspector edits, of the dragged day's
// kind where the inspector edits one kind at a time.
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
    QList<DisplayStyle *> targetDisplayStylesForDrag(GridCellKind dayKind, Source source) const;

private:
    Grid &m_grid;
};
