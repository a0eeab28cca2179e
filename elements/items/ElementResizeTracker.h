#pragma once

#include <QPointF>

#include <memory>

class DisplayItem;
class DragInfoTip;

// One resize of an element by one of its eight handles, for the length of the
// drag: made when the button goes down on the handle, fed each point the
// pointer is dragged to, dropped when the button comes up. Meanwhile the
// element counts as resizing (ElementDragState) and is drawn live.
//
// Each step is one undo step named "Resize". The pointer's movement is turned
// back into the element's own frame, so that a turned element grows along its
// own sides; the handle moves the sides it owns (a corner two, an edge middle
// one), each landing on a half point. A side dragged onto the opposite side
// stops one point short, on the side it came from; dragged further it crosses,
// and the element is mirrored. Whatever the turn, the corner opposite the
// handle stays where it stood on the page.
class ElementResizeTracker
{
public:
    // An invalid handle (outside 0-7) gives a tracker that changes nothing.
    ElementResizeTracker(DisplayItem &item, int handle);
    ~ElementResizeTracker();
    ElementResizeTracker(const ElementResizeTracker &) = delete;
    ElementResizeTracker &operator=(const ElementResizeTracker &) = delete;

    // One drag step to `mouse`, a page point; the new width and height go to
    // `tip` when one is given. Answers where the handle shows now.
    QPointF resizeWithPoint(const QPointF &mouse, DragInfoTip *tip = nullptr);

    // A whole resize without a pointer: the handle moved by `delta` along the
    // page's x (or y) axis, without a read-out.
    static void resizeXWithControlPoint(DisplayItem &item, int handle, float delta);
    static void resizeYWithControlPoint(DisplayItem &item, int handle, float delta);

    // The handle across the element, (n + 4) mod 8; 0, with a log line, for a
    // handle outside 0-7.
    static int oppositeControlHandle(int handle);
    // Where a dragged side lands: `newValue`, or one point short of the
    // opposite side on the side it came from when it would meet it.
    static float avoidZeroDimension(float newValue, float priorValue, float oppositeValue);

    // The element's size as a resize step reads it out (the read-out while
    // the handle is held still).
    void showSize(DragInfoTip &tip) const;

private:
    static void resizeBy(DisplayItem &item, int handle, const QPointF &delta);
    void moveSides(const QPointF &delta);

    std::shared_ptr<DisplayItem> m_item;
    int m_handle;
};
