#pragma once

#include <QPointF>
#include <QtGlobal>

#include <memory>

class DisplayItem;
class DragInfoTip;

// One turn of an element by one of its handles, for the length of the drag:
// made when the button goes down on the handle, fed each point the pointer
// is dragged to with the modifier keys held then, dropped when the button
// comes up. Meanwhile the element counts as rotating (ElementDragState) and
// is drawn live.
//
// Each step turns the element about its centre by the angle the pointer
// swept past the handle, kept within 0 to 360 degrees, as one undo step named
// "Rotate"; with Shift held the angle snaps to the nearest multiple of 45.
class ElementRotateTracker
{
public:
    // An invalid handle (outside 0-7) gives a tracker that changes nothing.
    ElementRotateTracker(DisplayItem &item, int handle);
    ~ElementRotateTracker();
    ElementRotateTracker(const ElementRotateTracker &) = delete;
    ElementRotateTracker &operator=(const ElementRotateTracker &) = delete;

    // One drag step to `mouse`, a page point, with `keyModifiers` (the classic
    // bits of KeyModifiers.h) held; the angle as the user reads it goes to
    // `tip` when one is given. Answers the new stored angle.
    float rotateWithPoint(const QPointF &mouse, quint32 keyModifiers, DragInfoTip *tip = nullptr);
    // The element's angle as a step reads it out.
    void showAngle(DragInfoTip &tip) const;

    // The multiple of 45 degrees nearest to `degrees` (0 to 360), a value
    // half way going to the lower one; 360 is 0.
    static float snappedToEighth(float degrees);

private:
    std::shared_ptr<DisplayItem> m_item;
    int m_handle;
};
