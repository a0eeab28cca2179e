#include "grids/CellGridDayShapeBuilder.h"

#include "grids/DisplayStyleDayNumber.h"
#include "grids/GridDayShapes.h"
#include "grids/CellGrid.h"
#include "grids/CellGridGeometry.h"
#include "grids/OverflowSign.h"

#include <optional>

namespace {

// The number of a day with the part of its cell it is fitted to.
struct FittedNumber
{
    QRectF room;
    std::optional<Region> obstacles;

    qreal height() const { return obstacles ? obstacles->bounds().height() : 0; }
};

// A cell keeps room for a mark beside or below its number: an
// overflowing day shows it whatever the cell's size. Where the number
// fitted to the whole cell leaves none, it is fitted to the cell less a
// strip at its right or at its bottom, the narrowest strip that leaves the
// mark room, on the side that keeps the number larger; a cell too small
// for both shows the mark alone.
FittedNumber numberLeavingAMark(const DisplayStyleDayNumber &number, const QRectF &cell, CellDrawingFlags flags)
{
    const FittedNumber whole{cell, number.obstaclesInRect(cell, flags)};
    if (!whole.obstacles || cellHasRoomForAMark(cell, *whole.obstacles))
        return whole;
    std::optional<FittedNumber> best;
    for (const QMarginsF strip : {QMarginsF(0, 0, 1, 0), QMarginsF(0, 0, 0, 1)}) {
        for (QRectF room = cell - strip; room.width() > 0 && room.height() > 0; room -= strip) {
            const FittedNumber fitted{room, number.obstaclesInRect(room, flags)};
            if (fitted.obstacles && !cellHasRoomForAMark(cell, *fitted.obstacles))
                continue;
            if (!best || fitted.height() > best->height())
                best = fitted;
            break;
        }
    }
    return best.value_or(whole);
}

} // namespace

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
        FittedNumber number{cell, std::nullopt};
        if (const DisplayStyle *style = m_grid.cellDisplayStyle(kind, date))
            number = m_grid.showEvents() ? numberLeavingAMark(DisplayStyleDayNumber(*style), cell, flags)
                                         : FittedNumber{cell, DisplayStyleDayNumber(*style).obstaclesInRect(cell, flags)};
        into.insert({date, cell, Region(cell), number.obstacles.value_or(Region()), flags, {},
                     number.room == cell ? QRectF() : number.room});
        date = m_grid.nextVisibleCalendarDateAfterDate(date);
    }
}
