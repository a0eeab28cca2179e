#pragma once

#include "grids/WhenMissing.h"
#include "grids/mouse/GridDrag.h"
#include "grids/mouse/MonthGridSeparators.h"

#include <memory>

class GridDimensions;
class MonthGrid;

// One gap between a month grid's week rows or columns dragged to a new
// place, from the press to the release. Each step stores where the gap's
// top (left) edge now lies, as a fraction of the grid's whole height
// (width), in the month's row record (made on the first step) or the
// grid's column record, and reads out that fraction as a percentage with
// the new heights (widths) of the two neighbours. Each step is one undo
// step named "Drag", so undo walks back through the drag step by step.
//
// The stored fraction refers to the whole grid, while the layout shares
// out the grid less its spacing: a gap dragged to half the grid puts the
// row's edge at half the room the rows share.
class MonthGridSeparatorDrag : public GridDrag
{
public:
    using Axis = MonthGridSeparators::Axis;

    MonthGridSeparatorDrag(MonthGrid &grid, const MonthGridSeparators &separators,
                           const MonthGridSeparators::Separator &separator);

    void dragTo(const PagePoint &pagePoint, DragInfoTip &tip) override;

    // Rows of the grid's month, or columns of every month, evenly spaced
    // again, as one undo step named "Drag"; a month without a row record
    // of its own has even rows already.
    static void resetSeparators(MonthGrid &grid, Axis axis);

private:
    // The record that holds the sizes along `axis`.
    static GridDimensions *dimensions(MonthGrid &grid, Axis axis, WhenMissing missing);

    std::shared_ptr<MonthGrid> m_grid;
    MonthGridSeparators::Separator m_separator;
    MonthGridSeparators::Travel m_travel;
    float m_gridStart;
    float m_gridLength;
    float m_thickness;
};
