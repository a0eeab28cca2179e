#pragma once

#include <QPointF>

// Which handle of an element the pointer is dragging now, if any: a resize
// keeps the corner opposite the handle where it stood on the page, and the
// drawing draws the element live, without its caches, until the drag ends.
// The drag trackers (ElementResizeTracker, ElementRotateTracker) set it for
// their lifetime.
class ElementDragState
{
public:
    bool isResizing() const { return m_resizeControlHandle >= 0; }
    // -1 when no resize runs.
    int resizeControlHandle() const { return m_resizeControlHandle; }
    // Where the corner that must not move stood when the resize began.
    QPointF resizeLockPoint() const { return m_resizeLockPoint; }
    bool isRotating() const { return m_rotateControlHandle >= 0; }
    // -1 when no rotation runs.
    int rotateControlHandle() const { return m_rotateControlHandle; }

private:
    friend class ElementResizeTracker;
    friend class ElementRotateTracker;

    int m_resizeControlHandle = -1;
    QPointF m_resizeLockPoint;
    int m_rotateControlHandle = -1;
};
