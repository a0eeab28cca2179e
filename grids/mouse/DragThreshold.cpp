#include "grids/mouse/DragThreshold.h"

#include "elements/items/DisplayItem.h"
#include "elements/items/ElementLayoutServices.h"

#include <cmath>

DragThreshold::DragThreshold(const DisplayItem &element, const ElementPoint &pressPoint)
    : m_pressPoint(pressPoint)
{
    const ElementLayoutServices *layout = element.calendarLayout();
    m_delta = layout ? layout->convertToScaledDelta(StandardDragMinDelta) : StandardDragMinDelta;
}

bool DragThreshold::passedAt(const ElementPoint &point)
{
    if (!m_passed)
        m_passed = std::abs(point.x() - m_pressPoint.x()) > m_delta
            || std::abs(point.y() - m_pressPoint.y()) > m_delta;
    return m_passed;
}
