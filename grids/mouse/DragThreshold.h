#pragma once

#include "graphics/SpacePoint.h"

class DisplayItem;
class ElementLayoutServices;

// How far the pointer must travel from the press before a press turns into
// a drag: 4 points on the screen, whatever the zoom (through the layout's
// one conversion of screen distances). Up to that a press is a click. Once
// passed it stays passed, wherever the pointer goes back to. Grids measure
// in their own space, the page view in the page's.
template<class Point>
class BasicDragThreshold
{
public:
    static constexpr double StandardDragMinDelta = 4.0;

    // `pressPoint` in the space of the points asked about; the element's
    // layout gives the zoom.
    BasicDragThreshold(const DisplayItem &element, const Point &pressPoint);
    // Without a layout the screen's 4 points are 4 page points.
    BasicDragThreshold(const ElementLayoutServices *layout, const Point &pressPoint);

    // Whether the pointer at `point` has moved more than the threshold
    // along either axis, now or at an earlier point.
    bool passedAt(const Point &point);
    bool passed() const { return m_passed; }

private:
    Point m_pressPoint;
    double m_delta;
    bool m_passed = false;
};

using DragThreshold = BasicDragThreshold<ElementPoint>;
using PageDragThreshold = BasicDragThreshold<PagePoint>;
