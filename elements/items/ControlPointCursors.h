#pragma once

#include "elements/items/ControlPointCursor.h"

#include <QList>
#include <QPointF>
#include <QtGlobal>

#include <optional>

class DisplayItem;

// One handle as the page view shows it: where, whether the element is
// locked, and the cursor over it.
struct ControlPointDescription
{
    QPointF point;
    bool locked = false;
    // Nothing only for a handle without a direction (a point not a number).
    std::optional<ControlPointCursor> cursor;
};

// Which cursor each handle of an element shows: a resize arrow along the
// handle's direction from the element's centre, or with Command held alone a
// turning arrow for that direction; a locked element's handles show the lock.
// A corner never shows the arrow of the edge handle beside it, however narrow
// or turned the element, so that the two read as different drags.
class ControlPointCursors
{
public:
    explicit ControlPointCursors(const DisplayItem &item);

    // By 45-degree sectors of the flipped page, each sector holding its
    // upper bound; `keyModifiers` are the classic bits of KeyModifiers.h.
    // Nothing for an angle beyond a turn and a half either way (or not a
    // number).
    static std::optional<ControlPointCursor> cursorForAngle(float degrees, quint32 keyModifiers);

    // For a handle 0-7.
    std::optional<ControlPointCursor> cursorForControlPoint(int handle, quint32 keyModifiers) const;
    // The eight handles in order, for the page view's cursor areas and
    // handle drawing.
    QList<ControlPointDescription> controlPointsAndCursors(quint32 keyModifiers) const;

private:
    const DisplayItem &m_item;
};
