/*
 * Decides when a press becomes a drag, comparing each axis separately with a distance fixed at
 * construction.
 */
#include "grids/mouse/DragThreshold.h"

#include "elements/items/DisplayItem.h"
#include "elements/items/ElementLayoutServices.h"

#include <cmath>

template<class Point>
BasicDragThreshold<Point>::BasicDragThreshold(const DisplayItem &element, const Point &pressPoint)
    : BasicDragThreshold(element.calendarLayout(), pressPoint)
{
}

template<class Point>
BasicDragThreshold<Point>::BasicDragThreshold(const ElementLayoutServices *layout, const Point &pressPoint)
    : m_pressPoint(pressPoint)
    , m_delta(layout ? layout->convertToScaledDelta(StandardDragMinDelta) : StandardDragMinDelta)
{
}

template<class Point>
bool BasicDragThreshold<Point>::passedAt(const Point &point)
{
    // With a delta of 4, moving exactly 4 is still a click, and so is 3 along both axes.
    if (!m_passed)
        m_passed = std::abs(point.x() - m_pressPoint.x()) > m_delta
            || std::abs(point.y() - m_pressPoint.y()) > m_delta;
    return m_passed;
}

// The bodies live here, so another point type needs its own line to link.
template class BasicDragThreshold<ElementPoint>;
template class BasicDragThreshold<PagePoint>;
