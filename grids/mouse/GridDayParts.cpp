/*
 * Turns a press on a day's cell into the drag it begins. The point is resolved to a day's shape,
 * the shape to its kind of cell and display style, and the style to the rectangles tested against
 * the point, the number before the picture. The caller owns the drag it gets; null means that no
 * draggable part was hit.
 */
#include "grids/mouse/GridDayParts.h"

#include "grids/DayLayout.h"
#include "grids/DisplayStyleDayNumber.h"
#include "grids/DisplayStyleDrawing.h"
#include "grids/Grid.h"
#include "grids/GridDaySelection.h"
#include "grids/GridHitTesting.h"
#include "grids/mouse/DayNumberDrag.h"
#include "grids/mouse/DayPictureDrag.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"


std::unique_ptr<GridDrag> GridDayParts::dragAtPoint(const GridPoint &point) const
{
    const GridDayShape *day = GridHitTesting::dayAtPoint(m_grid, point);
    if (!day || !(day->flags & ShownDayFlags))
        return nullptr;
    const GridCellKind kind = m_grid.dayCellKind(day->date);
    DisplayStyle *style = m_grid.cellDisplayStyle(kind, day->date);
    if (!style)
        return nullptr;
    // Looked up without creating, so that a mere press makes no layout for the day.
    DayLayout *layout = m_grid.dayLayoutForDate(day->date, WhenMissing::AnswerNothing);
    const bool selected = GridDaySelection(m_grid).isSelectedDayLayout(layout);

    const DisplayStyleDayNumber number(*style);
    // Tested first, so the number wins where it lies over the picture. It can be dragged on an
    // unselected day too; the selection only decides whose styles the drag changes.
    if (style->dayNumberVisible() && number.dateNumberRectInDateRect(day->numberRect()).contains(point.toPointF()))
        return std::make_unique<DayNumberDrag>(
            m_grid, kind, selected ? GridDragTargets::Source::Selection : GridDragTargets::Source::InspectedPart,
            DisplayStyleDayNumber::placementRectInDateRect(day->numberRect()));
    CalendarImage *picture = style->calendarImage();
    if (selected && picture && picture->canMoveByDragging()
        && DisplayStyleDrawing(*style).imageRectInDateRect(day->rect).contains(point.toPointF()))
        return std::make_unique<DayPictureDrag>(m_grid, *picture, point);
    return nullptr;
}
