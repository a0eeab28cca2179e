#pragma once

#include "grids/mouse/GridDrag.h"
#include "grids/mouse/GridDragTargets.h"

#include <QRectF>

#include <memory>
#include <vector>

class Grid;
class ManagedObject;

// A day's number dragged about its cell: each step places the number where
// the pointer is, held inside the room the cell leaves it, as fractions of
// that room (0 at the left or top, 1 at the right or bottom), and reads
// them out as percentages. The placement goes to every style the drag
// targets (GridDragTargets), so every day those styles draw moves alike.
//
// The targets are taken again once the first step is written: a selected
// day without a style of its own is edited through a stand-in, whose first
// change gives the day a style of its own that the later steps must reach.
// A step that would not move the number writes nothing, so holding still
// leaves no empty undo steps.
class DayNumberDrag : public GridDrag
{
public:
    // `placementRect`: the room in the dragged day's cell, in the grid's
    // own coordinates.
    DayNumberDrag(Grid &grid, GridCellKind dayKind, GridDragTargets::Source targets, const QRectF &placementRect);

    void dragTo(const QPointF &pagePoint, DragInfoTip &tip) override;

private:
    void takeTargets();

    std::shared_ptr<Grid> m_grid;
    GridCellKind m_dayKind;
    GridDragTargets::Source m_source;
    QRectF m_placementRect;
    // Styles may go while the drag runs (an undo from the keyboard).
    std::vector<std::weak_ptr<ManagedObject>> m_targets;
    bool m_targetsRetaken = false;
};
