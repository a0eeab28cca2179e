#pragma once

#include "graphics/SpacePoint.h"

class DisplayItem;

// How far the pointer must travel from the press before a press on an
// event turns into a drag of it: 4 points on the screen, whatever the zoom
// (through the layout's one conversion of screen distances). Up to that a
// press is a click. Once passed it stays passed, wherever the pointer
// goes back to.
class DragThreshold
{
public:
    static constexpr double StandardDragMinDelta = 4.0;

    // `pressPoint` in the element's own coordinates, as are the points asked about.
    DragThreshold(const DisplayItem &element, const ElementPoint &pressPoint);

    // Whether the pointer at `point` has moved more than the threshold
    // along either axis, now or at an earlier point.
    bool passedAt(const ElementPoint &point);
    bool passed() const { return m_passed; }

private:
    ElementPoint m_pressPoint;
    double m_delta;
    bool m_passed = false;
};
