#pragma once

#include "graphics/SpacePoint.h"

#include <Qt>

class DragInfoTip;

// One drag inside a grid, from the press that began it to the release: made
// by the grid when a press lands on something it drags (a gap between rows,
// a day's number), then run by the page view's GridDragDriver, which feeds
// it every step and drops it when the button comes up. Whatever it set up
// for its length it undoes when it is dropped.
class GridDrag
{
public:
    virtual ~GridDrag() = default;

    // One step: the pointer dragged to `pagePoint`, or held there while time
    // passed; the read-out of the step goes to `tip`.
    virtual void dragTo(const PagePoint &pagePoint, DragInfoTip &tip) = 0;
    // The button came up, with `modifiers` held at the last event; a drag
    // that only shows where it would go until then acts here.
    virtual void released(Qt::KeyboardModifiers) {}
};
