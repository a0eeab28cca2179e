/*
 * Translates the pointer's position in a day's cell into two fractions and writes them to the
 * display styles the drag targets. Each dragTo computes both fractions first, writes them through
 * place within one undo step, and then updates the read-out and has the grid rebuild its day
 * shapes and repaint. No threshold applies, so the first movement already counts.
 */
#include "grids/mouse/DayNumberDrag.h"

#include "elements/items/DragInfoTip.h"
#include "elements/items/UndoableEdit.h"
#include "grids/Grid.h"
#include "grids/GridPoint.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <algorithm>

namespace {

// Where `value` lies between `start` and `start + length`, held to 0-1; 0
// when there is no room.
float placementAlong(qreal value, qreal start, qreal length)
{
    // Written as a negation so that a NaN length is refused along with zero and negative ones,
    // before the division.
    if (!(length > 0))
        return 0;
    // With start 10 and length 40, a value of 30 gives 0.5, while 60 gives 1.25 and is held to 1.
    return float(std::clamp((value - start) / length, 0.0, 1.0));
}

} // namespace

DayNumberDrag::DayNumberDrag(Grid &grid, GridCellKind dayKind, GridDragTargets::Source targets,
                             const QRectF &placementRect)
    : m_grid(std::static_pointer_cast<Grid>(grid.shared_from_this()))
    , m_dayKind(dayKind)
    , m_source(targets)
    , m_placementRect(placementRect)
{
}

void DayNumberDrag::dragTo(const PagePoint &pagePoint, DragInfoTip &tip)
{
    const GridPoint point = m_grid->convertPointFromLayout(pagePoint);
    const float horizontal = placementAlong(point.x(), m_placementRect.x(), m_placementRect.width());
    const float vertical = placementAlong(point.y(), m_placementRect.y(), m_placementRect.height());
    {
        const UndoableEdit step(*m_grid, "ChangeDayNumberPositionActionName");
        place(&DisplayStyle::dayNumberHorizPlacement, &DisplayStyle::setDayNumberHorizPlacement, horizontal);
        place(&DisplayStyle::dayNumberVertPlacement, &DisplayStyle::setDayNumberVertPlacement, vertical);
    }
    // The fractions are scaled for reading only: 0.25 is stored and shown as 25.
    tip.setInfoString(stringWithFormat(localizedString(QStringLiteral("InfoPointPercentageFormatString"), OVStringsTable),
                                       {double(horizontal) * 100.0, double(vertical) * 100.0}));
    m_grid->invalidateDayShapes();
    m_grid->needsDisplay();
}

// The member pointers let one loop serve both axes. Each style is compared by itself, so among
// several targets only those that differ are written.
void DayNumberDrag::place(Placement placement, SetPlacement setPlacement, float value)
{
    for (DisplayStyle *style : GridDragTargets(*m_grid).targetDisplayStylesForDrag(m_dayKind, m_source))
        if ((style->*placement)() != value)
            (style->*setPlacement)(value);
}
