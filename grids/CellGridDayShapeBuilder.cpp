#include "grids/CellGridDayShapeBuilder.h"

#include "grids/DisplayStyleDayNumber.h"
#include "grids/GridDayShapes.h"
#include "grids/CellGrid.h"
#include "grids/CellGridGeometry.h"

void CellGridDayShapeBuilder::build(const CellGridGeometry &geometry, GridDayShapes &into) const
{
    CalendarDate date = m_grid.gridDrawingStartDate();
    const CellDrawingFlags shownOutside = m_grid.showNonIntervalDays()
        ? CellDrawingFlags(CellDrawingFlag::ShownOutOfInterval)
        : CellDrawingFlags();
    for (const QRectF &cell : geometry.cellRects()) {
        if (date.isNull())
            return;
        const GridCellKind kind = m_grid.dayCellKind(date);
        const CellDrawingFlags flags = (kind == GridCellKind::InInterval ? CellDrawingFlags(CellDrawingFlag::InInterval)
                                                                         : CellDrawingFlags())
            | shownOutside;
        std::optional<Region> obstacles;
        if (const DisplayStyle *style = m_grid.cellDisplayStyle(kind, date))
            obstacles = DisplayStyleDayNumber(*style).obstaclesInRect(cell, flags);
        into.insert({date, cell, Region(cell), obstacles.value_or(Region()), flags});
        date = m_grid.nextVisibleCalendarDateAfterDate(date);
    }
}
