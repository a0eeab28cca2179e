/*
 * Drives one of two trackers, chosen at construction, with the pointer's positions. Until the
 * threshold is passed, dragTo() only shows the read-out and leaves the stored points at the press.
 */
#include "editing/mouse/ElementHandleDrag.h"

#include "elements/items/DisplayItem.h"
#include "grids/mouse/GridDragDriver.h"
#include "platform/keyboard/KeyModifiers.h"

// The variant's index is what kind() answers from: 0 must stay the resize tracker and 1 the rotate
// tracker. The driver is kept by reference and must outlive the drag.
ElementHandleDrag::ElementHandleDrag(DisplayItem &item, int handle, Kind kind, const PagePoint &press,
                                     const GridDragDriver &driver)
    : m_tracker(kind == Kind::Resize ? Tracker(std::in_place_index<0>, item, handle)
                                     : Tracker(std::in_place_index<1>, item, handle))
    , m_threshold(item.calendarLayout(), press)
    , m_previous(press)
    , m_handlePoint(press)
    , m_driver(driver)
{
}

namespace {

void showReadOut(const ElementResizeTracker &resize, DragInfoTip &tip)
{
    resize.showSize(tip);
}

void showReadOut(const ElementRotateTracker &rotate, DragInfoTip &tip)
{
    rotate.showAngle(tip);
}

} // namespace

void ElementHandleDrag::dragTo(const PagePoint &pagePoint, DragInfoTip &tip)
{
    if (!m_threshold.passedAt(pagePoint)) {
        // Held still on the handle, the element's size or angle shows.
        std::visit([&tip](const auto &tracker) { showReadOut(tracker, tip); }, m_tracker);
        return;
    }
    if (auto *resize = std::get_if<ElementResizeTracker>(&m_tracker)) {
        // The tracker answers where the handle ended up, which need not be the pointer's position.
        m_handlePoint = PagePoint(resize->resizeWithPoint(pagePoint.toPointF(), &tip));
    } else if (pagePoint != m_previous) {
        m_handlePoint = pagePoint;
        // Modifiers are read at each step, so a key pressed during the turn counts from the next
        // movement.
        std::get<ElementRotateTracker>(m_tracker).rotateWithPoint(pagePoint.toPointF(),
                                                                  keyModifiersFromQt(m_driver.modifiers()), &tip);
    }
    m_previous = pagePoint;
}
