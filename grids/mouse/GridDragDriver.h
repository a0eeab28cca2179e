#pragma once

#include "graphics/SpacePoint.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

class GridDrag;
class GridPageView;
struct GridMouseEvent;

// Runs the grid drags of one page view: the view hands it the pointer's
// moves and the release while a drag runs, and it passes each on as a step
// of the drag, followed by an autoscroll of the view to the pointer.
//
// While the pointer is held still the drag still steps: periodic events
// come first PeriodicDelay after the press, then every PeriodicInterval, each
// at the last point the pointer was seen at, so that the view keeps
// scrolling towards it. The release takes no step of its own; it ends the
// drag, stops the periodic events and clears the view's read-out.
class GridDragDriver : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds PeriodicDelay{500};
    static constexpr std::chrono::milliseconds PeriodicInterval{100};

    explicit GridDragDriver(GridPageView &view, QObject *parent = nullptr);
    ~GridDragDriver() override;

    // Runs `drag`, begun by the press `down`; a drag still running ends first.
    void start(std::unique_ptr<GridDrag> drag, const GridMouseEvent &down);
    bool isDragging() const { return m_drag != nullptr; }

    // What the view hands on; nothing happens without a drag. The release
    // is the drag's last word (GridDrag::released). When the view loses the
    // mouse in the middle of a drag it ends the drag with mouseUp() alone,
    // which releases nothing.
    void mouseDragged(const GridMouseEvent &event);
    void mouseUp(const GridMouseEvent &release);
    void mouseUp();
    // Those held at the last event the drag was handed.
    Qt::KeyboardModifiers modifiers() const { return m_modifiers; }

private:
    void step();
    void periodicEvent();

    GridPageView &m_view;
    std::unique_ptr<GridDrag> m_drag;
    PagePoint m_lastPoint;
    Qt::KeyboardModifiers m_modifiers;
    QTimer m_periodicEvents;
};
