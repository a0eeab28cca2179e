#pragma once

#include "elements/items/ElementGeometry.h"
#include "elements/items/ElementSelection.h"
#include "graphics/PlaneGeometry.h"

#include <QPointF>
#include <QRectF>

class DisplayItem;

// What of the page an element takes for the mouse: its outline and, while it
// is selected, the eight handle squares round its visible points (where the
// handles are and which way they point is the geometry's).
class ElementHitTesting
{
public:
    explicit ElementHitTesting(DisplayItem &item);

    // A handle of a selected element, else the inside of the outline.
    // `handleReach` is half a handle's side in page points.
    bool hitTest(const QPointF &point, ElementSelection selection,
                 qreal handleReach = ElementGeometry::HandleReach) const;
    // Whether the rectangle (a rubber band) meets the outline's pixels.
    bool intersectsRect(const QRectF &rect) const;

    // The 8 by 8 square of a handle at `point`, on whole points.
    static QRectF controlPointRect(const QPointF &point);
    const HandlePoints &controlPoints() const;

private:
    DisplayItem &m_item;
};
