#pragma once

#include "elements/items/ElementSelection.h"
#include "graphics/PlaneGeometry.h"

#include <QPointF>
#include <QRectF>

class DisplayItem;

// What of the page an element takes for the mouse: its outline, the eight
// handle squares round its visible points while it is selected, and the
// direction each handle points in from the element's centre.
class ElementHitTesting
{
public:
    // Half the side of a handle square.
    static constexpr qreal HandleReach = 4;

    explicit ElementHitTesting(DisplayItem &item);

    // A handle of a selected element, else the inside of the outline.
    bool hitTest(const QPointF &point, ElementSelection selection) const;
    // The first handle, 0 to 7, whose square holds the point; -1 for none.
    // The square holds its left and top edges, not its right and bottom ones.
    int hitTestInControlPoint(const QPointF &point) const;
    // Whether the rectangle (a rubber band) meets the outline's pixels.
    bool intersectsRect(const QRectF &rect) const;

    // The 8 by 8 square of a handle at `point`, on whole points.
    static QRectF controlPointRect(const QPointF &point);
    const HandlePoints &controlPoints() const;
    // The direction of handle `handle` (0-7; others count as the nearest)
    // from where the outline's diagonals cross, in degrees: 0 points right
    // and, on the flipped page, 90 points down.
    qreal currentAngleForControlPoint(int handle) const;

private:
    DisplayItem &m_item;
};
