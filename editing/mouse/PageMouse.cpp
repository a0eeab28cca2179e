/*
 * Turns the presses, drags and releases of the page view into at most one running drag on
 * m_driver. pressed() picks a handler in a fixed order: what lies under the pointer, then Shift,
 * then a handle, then the body. The handlers start a drag through run(), hand the press to the
 * element, or finish at once. m_running, m_move, m_handle and m_step describe the drag that the
 * driver owns, so each path that stops the driver calls ended() afterwards to clear them together.
 */
#include "editing/mouse/PageMouse.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "editing/mouse/BandSelectionDrag.h"
#include "editing/mouse/ElementClicks.h"
#include "editing/mouse/ElementHandleDrag.h"
#include "editing/mouse/SelectionMoveDrag.h"
#include "elements/cursors/ControlPointCursorShapes.h"
#include "elements/items/ControlPointCursors.h"
#include "elements/items/DisplayItem.h"
#include "grids/mouse/GridMouseEvent.h"
#include "platform/keyboard/KeyModifiers.h"

#include <algorithm>

namespace {

constexpr Qt::KeyboardModifiers CommandOption = Qt::ControlModifier | Qt::AltModifier;

} // namespace

PageMouse::PageMouse(CalendarView &view, GridPageView &pageView)
    : m_view(view)
    , m_pageView(pageView)
    , m_driver(pageView)
{
}

PageMouse::~PageMouse() = default;

PageMouse::Gesture PageMouse::gesture() const
{
    switch (m_running) {
    case Gesture::Moving:
        return m_move && m_move->isMoving() ? Gesture::Moving : Gesture::None;
    case Gesture::Resizing:
    case Gesture::Rotating:
        return m_handle && m_handle->isTracking() ? m_running : Gesture::None;
    default:
        return m_running;
    }
}

PagePoint PageMouse::handlePoint() const
{
    // Answers from the press on, before the drag counts as tracking; gesture() tells whether a
    // resize or turn is really under way.
    return m_handle ? m_handle->handlePoint() : PagePoint();
}

void PageMouse::pressed(const GridMouseEvent &press)
{
    // A release the view never saw ends what ran.
    if (m_driver.isDragging()) {
        m_driver.mouseUp();
        ended();
    }
    // Handles of selected elements are tried before bodies, so a handle that another element
    // covers can still be taken.
    DisplayItem *item = m_view.selectedDisplayItemWithControlPointAtPoint(press.pagePoint);
    if (!item)
        item = m_view.displayItemAtPoint(press.pagePoint);
    if (!item) {
        startBand(press);
        return;
    }
    if (press.hasOnly(Qt::ShiftModifier)) {
        toggleInSelection(*item);
        return;
    }
    // Only an element that was already selected has its handles tested; the press that selects one
    // goes to its body even where a handle will appear.
    if (m_view.document().selectedDisplayItems().contains(item)) {
        const int handle = item->geometry().hitTestInControlPoint(press.pagePoint.toPointF(), m_view.handleReach());
        // Handle 0 is a valid handle; a negative number means none was hit.
        if (handle >= 0)
            pressOnHandle(*item, handle, press);
        else
            pressOnBody(*item, press, ElementSelection::Selected);
        return;
    }
    // The selection must change before pressOnBody(), which reads the elements to drag back from
    // the document.
    m_view.displayItemController().selectItem(*item, DisplayItemController::Selecting::Alone);
    pressOnBody(*item, press, ElementSelection::Unselected);
}

void PageMouse::dragged(const GridMouseEvent &event)
{
    m_driver.mouseDragged(event);
    m_view.gestureStepped();
}

void PageMouse::released(const GridMouseEvent &release)
{
    // Presses that only toggled, locked or clicked left no drag, so their release has nothing to
    // finish.
    if (!m_driver.isDragging())
        return;
    m_driver.mouseUp(release);
    // A click the release handed to an element may have started a drag
    // that no button holds any more.
    m_driver.mouseUp();
    ended();
}

void PageMouse::cancel()
{
    if (!m_driver.isDragging())
        return;
    m_driver.mouseUp();
    // After the driver has stopped, so no further step of the drag follows, and before ended(),
    // which destroys the step. A band opens no step, hence the test.
    if (m_step)
        m_step->cancel();
    ended();
}

void PageMouse::toggleInSelection(DisplayItem &item)
{
    QList<DisplayItem *> selection = m_view.document().selectedDisplayItems();
    // With A and B selected, a press on B leaves A; a press on C finds nothing to remove and adds
    // C.
    if (selection.removeOne(&item))
        m_view.document().setSelectedDisplayItems(selection);
    else
        m_view.displayItemController().selectItem(item, DisplayItemController::Selecting::AddedToSelection);
}

void PageMouse::pressOnHandle(DisplayItem &item, int handle, const GridMouseEvent &press)
{
    // Asked before the lock is tested, or a locked element could not be unlocked here.
    if (press.hasOnly(CommandOption)) {
        item.setLocked(!item.locked());
        return;
    }
    if (item.locked())
        return;
    // Command must be the only modifier to turn: with Shift added, the press resizes.
    const auto kind = press.hasOnly(Qt::ControlModifier) ? ElementHandleDrag::Kind::Rotate
                                                         : ElementHandleDrag::Kind::Resize;
    if (const std::optional<ControlPointCursor> cursor
        = ControlPointCursors(item).cursorForControlPoint(handle, keyModifiersFromQt(press.modifiers)))
        m_view.setCursor(controlPointQCursor(*cursor));
    // The step is open before the tracker marks the element as changing.
    m_step.emplace(item, nullptr);
    auto drag = std::make_unique<ElementHandleDrag>(item, handle, kind, press.pagePoint, m_driver);
    // Taken before run() gives the drag away; the driver owns it from then on, and ended() drops
    // this pointer.
    m_handle = drag.get();
    run(std::move(drag), press,
        kind == ElementHandleDrag::Kind::Rotate ? Gesture::Rotating : Gesture::Resizing);
}

void PageMouse::pressOnBody(DisplayItem &item, const GridMouseEvent &press, ElementSelection alreadySelected)
{
    const QList<DisplayItem *> selection = m_view.document().selectedDisplayItems();
    const bool anyLocked = std::any_of(selection.cbegin(), selection.cend(),
                                       [](const DisplayItem *selected) { return selected->locked(); });
    // The empty test comes first because first() below needs an element. One locked element holds
    // back the whole selection: with three selected and one locked, nothing moves and the pressed
    // element gets a click. An element can claim the press ahead of the move only when it is
    // selected alone.
    if (selection.isEmpty() || anyLocked || press.hasOnly(CommandOption)
        || (selection.size() == 1 && ElementClicks::willHandleEvent(*selection.first(), press))) {
        passClick(item, press, alreadySelected);
        return;
    }
    const CalendarLayout *layout = m_view.currentLayout();
    const SelectionMoveDrag::Press where{press.pagePoint,
                                         layout ? QRectF(0, 0, layout->width(), layout->height()) : QRectF(),
                                         layout};
    m_step.emplace(*selection.first(), "DragSelectionActionName");
    // The click may run as late as the release, so it shares ownership of the element and copies
    // the press instead of keeping references.
    std::shared_ptr<DisplayItem> clicked = std::static_pointer_cast<DisplayItem>(item.shared_from_this());
    auto drag = std::make_unique<SelectionMoveDrag>(selection, where, m_driver, [this, clicked, press, alreadySelected] {
        // The empty step is closed first, so the click's own changes are
        // steps of their own.
        m_step.reset();
        passClick(*clicked, press, alreadySelected);
    });
    m_move = drag.get();
    run(std::move(drag), press, Gesture::Moving);
}

void PageMouse::passClick(DisplayItem &item, const GridMouseEvent &press, ElementSelection alreadySelected)
{
    ElementClicks::handleMouseDown(item, press, alreadySelected, m_pageView);
    // True only for a click passed on at the press. One passed on at the release finds m_running
    // still Moving, so a drag it starts gets no step here and released() stops it at once.
    if (m_driver.isDragging() && m_running == Gesture::None) {
        m_running = Gesture::GridDrag;
        m_step.emplace(item, nullptr);
    }
}

void PageMouse::startBand(const GridMouseEvent &press)
{
    const auto mode = press.hasOnly(Qt::ShiftModifier) ? BandSelectionDrag::Mode::Adding
                                                       : BandSelectionDrag::Mode::Replacing;
    run(std::make_unique<BandSelectionDrag>(m_view, press.pagePoint, mode), press, Gesture::Band);
}

void PageMouse::run(std::unique_ptr<GridDrag> drag, const GridMouseEvent &press, Gesture kind)
{
    m_driver.start(std::move(drag), press);
    m_running = kind;
}

void PageMouse::ended()
{
    // Kept before the reset, since the cursor below depends on it: only pressOnHandle() sets one.
    const Gesture was = m_running;
    m_running = Gesture::None;
    m_move = nullptr;
    m_handle = nullptr;
    m_step.reset();
    if (was == Gesture::Resizing || was == Gesture::Rotating)
        m_view.unsetCursor();
    m_view.setSelectionRect(QRectF());
    m_view.gestureStepped();
}
