/*
 * Keeps one grid drag going between press and release. Pointer moves and timer ticks both end in
 * the same step at m_lastPoint, so a drag cannot tell a moving pointer from a held one. Both ways
 * of ending it stop the timer, destroy the drag and clear the read-out, but only the one given a
 * release event lets the drag act on it.
 */
#include "grids/mouse/GridDragDriver.h"

#include "grids/mouse/GridDrag.h"
#include "grids/mouse/GridMouseEvent.h"
#include "grids/mouse/GridPageView.h"

GridDragDriver::GridDragDriver(GridPageView &view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    m_periodicEvents.setTimerType(Qt::PreciseTimer);
    connect(&m_periodicEvents, &QTimer::timeout, this, &GridDragDriver::periodicEvent);
}

// A drag still running is dropped without a word to the view, which may
// be going away itself.
GridDragDriver::~GridDragDriver() = default;

void GridDragDriver::start(std::unique_ptr<GridDrag> drag, const GridMouseEvent &down)
{
    // Comes before the null check, so even a null `drag` ends the running one, and without a call
    // to released().
    mouseUp();
    if (!drag)
        return;
    m_drag = std::move(drag);
    m_lastPoint = down.pagePoint;
    m_modifiers = down.modifiers;
    m_periodicEvents.start(PeriodicDelay);
}

void GridDragDriver::mouseDragged(const GridMouseEvent &event)
{
    if (!m_drag)
        return;
    m_lastPoint = event.pagePoint;
    m_modifiers = event.modifiers;
    step();
}

void GridDragDriver::mouseUp(const GridMouseEvent &release)
{
    if (!m_drag)
        return;
    m_modifiers = release.modifiers;
    // Taken first: what the release does may start another drag.
    std::unique_ptr<GridDrag> drag = std::move(m_drag);
    m_periodicEvents.stop();
    drag->released(m_modifiers);
    drag.reset();
    m_view.setInfoString(QString());
}

void GridDragDriver::mouseUp()
{
    if (!m_drag)
        return;
    m_periodicEvents.stop();
    m_drag.reset();
    m_view.setInfoString(QString());
}

void GridDragDriver::periodicEvent()
{
    if (!m_drag)
        return;
    // The first tick comes 500 ms after the press; from here on the timer runs at 100 ms, giving
    // steps at about 500, 600 and 700 ms.
    m_periodicEvents.setInterval(PeriodicInterval);
    if (const std::optional<PagePoint> pointer = m_view.pointerLocation())
        m_lastPoint = *pointer;
    step();
}

void GridDragDriver::step()
{
    // The drag steps before the view scrolls. A scroll puts another page point under a still
    // pointer, which the next tick picks up through pointerLocation().
    m_drag->dragTo(m_lastPoint, m_view);
    m_view.autoscroll(m_lastPoint);
}
