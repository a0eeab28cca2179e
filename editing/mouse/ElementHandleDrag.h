#pragma once

#include "elements/items/ElementResizeTracker.h"
#include "elements/items/ElementRotateTracker.h"
#include "grids/mouse/DragThreshold.h"
#include "grids/mouse/GridDrag.h"

#include <memory>
#include <variant>

class GridDragDriver;

// One element resized or turned by one of its handles, from the press to
// the release: nothing changes until the pointer has left the press by the
// drag threshold, then each step hands the pointer to the element's resize
// or rotate tracker, which changes the element live and reads out its size
// or angle. A turn takes a step only when the pointer moved; Shift held
// snaps it to eighths of a turn.
class ElementHandleDrag : public GridDrag
{
public:
    enum class Kind {
        Resize,
        Rotate,
    };

    ElementHandleDrag(DisplayItem &item, int handle, Kind kind, const PagePoint &press,
                      const GridDragDriver &driver);

    void dragTo(const PagePoint &pagePoint, DragInfoTip &tip) override;
    Kind kind() const { return m_tracker.index() == 0 ? Kind::Resize : Kind::Rotate; }
    // Whether the pointer has passed the threshold: the element is changing.
    bool isTracking() const { return m_threshold.passed(); }
    // Where the dragged handle is (a resize), or the pointer (a turn).
    PagePoint handlePoint() const { return m_handlePoint; }

private:
    using Tracker = std::variant<ElementResizeTracker, ElementRotateTracker>;

    Tracker m_tracker;
    PageDragThreshold m_threshold;
    PagePoint m_previous;
    PagePoint m_handlePoint;
    const GridDragDriver &m_driver;
};
