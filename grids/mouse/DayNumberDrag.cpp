#include "grids/mouse/DayNumberDrag.h"

#include "elements/items/DragInfoTip.h"
#include "grids/Grid.h"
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
    if (!(length > 0))
        return 0;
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
    takeTargets();
}

void DayNumberDrag::dragTo(const QPointF &pagePoint, DragInfoTip &tip)
{
    const QPointF point = m_grid->convertPointFromLayout(pagePoint);
    const float horizontal = placementAlong(point.x(), m_placementRect.x(), m_placementRect.width());
    const float vertical = placementAlong(point.y(), m_placementRect.y(), m_placementRect.height());
    for (const std::weak_ptr<ManagedObject> &target : m_targets) {
        const auto style = std::dynamic_pointer_cast<DisplayStyle>(target.lock());
        if (!style)
            continue;
        if (style->dayNumberHorizPlacement() != horizontal)
            style->setDayNumberHorizPlacement(horizontal);
        if (style->dayNumberVertPlacement() != vertical)
            style->setDayNumberVertPlacement(vertical);
    }
    if (!m_targetsRetaken) {
        m_targetsRetaken = true;
        takeTargets();
    }
    tip.setInfoString(stringWithFormat(localizedString(QStringLiteral("InfoPointPercentageFormatString"), OVStringsTable),
                                       {double(horizontal) * 100.0, double(vertical) * 100.0}));
    m_grid->invalidateDayShapes();
    m_grid->needsDisplay();
}

void DayNumberDrag::takeTargets()
{
    m_targets.clear();
    for (DisplayStyle *style : GridDragTargets(*m_grid).targetDisplayStylesForDrag(m_dayKind, m_source))
        m_targets.push_back(style->weak_from_this());
}
