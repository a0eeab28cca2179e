#pragma once

#include "grids/mouse/GridDrag.h"
#include "grids/mouse/GridDragTargets.h"

#include <QRectF>

#include <memory>

class DisplayStyle;
class Grid;

// A day's number dragged about its cell: each step places the number where
// the pointer is, held inside the room the cell leaves it, as fractions of
// that room (0 at the left or top, 1 at the right or bottom), and reads
// them out as percentages. The placement goes to every style the drag
// targets (GridDragTargets), so every day those styles draw moves alike.
//
// The targets are asked for again before each placement is written: a day
// without a style of its own is edited through a stand-in, whose first
// change gives the day a style of its own, and what is written after that
// must reach that style. Each step is one undo step, whatever it wrote; a
// step that would not move the number writes nothing, so holding still
// leaves no empty undo steps.
class DayNumberDrag : public GridDrag
{
public:
    // `placementRect`: the room in the dragged day's cell, in the grid's
    // own coordinates.
    DayNumberDrag(Grid &grid, GridCellKind dayKind, GridDragTargets::Source targets, const QRectF &placementRect);

    void dragTo(const PagePoint &pagePoint, DragInfoTip &tip) override;

private:
    using Placement = float (DisplayStyle::*)() const;
    using SetPlacement = void (DisplayStyle::*)(float);
    void place(Placement placement, SetPlacement setPlacement, float value);

    std::shared_ptr<Grid> m_grid;
    GridCellKind m_dayKind;
    GridDragTargets::Source m_source;
    QRectF m_placementRect;
};
