/*
 * Moves one gap of a month grid by writing its position into the grid's size records. Each step
 * converts the page point to grid coordinates, holds it within the gap's travel, turns it into a
 * fraction of the grid's length and stores that under the gap's index. The read-out is made from
 * the same held edge, so it agrees with what is stored.
 */
#include "grids/mouse/MonthGridSeparatorDrag.h"

#include "elements/items/DragInfoTip.h"
#include "elements/items/UndoableEdit.h"
#include "grids/GridDimensions.h"
#include "grids/GridPoint.h"
#include "grids/MonthGrid.h"
#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <algorithm>

namespace {

constexpr const char *StepActionName = "DragActionName";

QString wholePoints(float length)
{
    return QString::number(length, 'f', 0);
}

} // namespace

// Travel, start and length are taken once, at the press: steps change the layout, but the limits
// and the base of the fraction stay put. The shared pointer keeps the grid alive for the drag, so
// the grid must itself be owned by one.
MonthGridSeparatorDrag::MonthGridSeparatorDrag(MonthGrid &grid, const MonthGridSeparators &separators,
                                               const MonthGridSeparators::Separator &separator)
    : m_grid(std::static_pointer_cast<MonthGrid>(grid.shared_from_this()))
    , m_separator(separator)
    , m_travel(separators.travel(separator))
    , m_gridStart(separators.gridStart(separator.axis))
    , m_gridLength(separators.gridLength(separator.axis))
    , m_thickness(separators.thickness(separator.axis))
{
}

void MonthGridSeparatorDrag::dragTo(const PagePoint &pagePoint, DragInfoTip &tip)
{
    const bool rows = m_separator.axis == Axis::Rows;
    const GridPoint point = m_grid->convertPointFromLayout(pagePoint);
    // Where neighbours leave no room, the gap stays on the far side.
    const float edge = std::min(std::max(float(rows ? point.y() : point.x()), m_travel.first), m_travel.last);
    // In a grid that starts at 10 and is 200 long, an edge at 60 gives (60 - 10) / 200 = 0.25,
    // read out as 25 percent. A grid without length gives 0 instead of a division by zero.
    const float fraction = m_gridLength > 0 ? (edge - m_gridStart) / m_gridLength : 0;

    // Lives to the end of the function, so making a missing record and setting the size fall into
    // the same undo step.
    const UndoableEdit step(*m_grid, StepActionName);
    const QString format = rows ? QStringLiteral("InfoGridHorizSeparatorFormatString")
                                : QStringLiteral("InfoGridVertSeparatorFormatString");
    // The neighbours reach from the far side of the gaps before and after.
    tip.setInfoString(stringWithFormat(localizedString(format, OVStringsTable),
                                       {double(fraction) * 100.0, wholePoints(edge - (m_travel.first - m_thickness)),
                                        wholePoints(m_travel.last + m_thickness - edge)}));
    GridDimensions *sizes = dimensions(*m_grid, m_separator.axis, WhenMissing::Create);
    if (!sizes)
        return;
    if (rows)
        sizes->setRow(m_separator.index, fraction);
    else
        sizes->setColumn(m_separator.index, fraction);
}

void MonthGridSeparatorDrag::resetSeparators(MonthGrid &grid, Axis axis)
{
    if (GridDimensions *sizes = dimensions(grid, axis, WhenMissing::AnswerNothing)) {
        const UndoableEdit step(grid, StepActionName);
        sizes->reset();
    }
    grid.needsDisplay();
}

// `missing` matters for rows only; the column record is answered as it is, so callers check for
// null either way.
GridDimensions *MonthGridSeparatorDrag::dimensions(MonthGrid &grid, Axis axis, WhenMissing missing)
{
    return axis == Axis::Rows ? grid.intervalDimensionsForDate(grid.gridDate(), missing) : grid.calendarDimensions();
}
