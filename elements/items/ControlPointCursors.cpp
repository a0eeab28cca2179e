#include "elements/items/ControlPointCursors.h"

#include "elements/items/DisplayItem.h"
#include "platform/keyboard/KeyModifiers.h"

#include <cmath>

namespace {

// The resize arrow of each 45-degree direction, starting at 0 (pointing
// right) and going clockwise on the flipped page: an arrow serves both
// ends of its line.
constexpr ControlPointCursor ResizeCursors[4] = {ControlPointCursor::ResizeHoriz, ControlPointCursor::Resize135Angle,
                                                 ControlPointCursor::ResizeVert, ControlPointCursor::Resize45Angle};

} // namespace

ControlPointCursors::ControlPointCursors(const DisplayItem &item)
    : m_item(item)
{
}

std::optional<ControlPointCursor> ControlPointCursors::cursorForAngle(float degrees, quint32 keyModifiers)
{
    if (degrees > 202.5f)
        degrees -= 360;
    else if (degrees <= -202.5f)
        degrees += 360;
    if (!(degrees > -202.5f && degrees <= 202.5f))
        return std::nullopt;
    // Sectors of 45 degrees centred on the multiples of 45, each holding its
    // upper bound: -4 (about -180) to 4 (about 180).
    const int sector = int(std::ceil((degrees - 22.5f) / 45));
    const int eighth = (sector + 8) % 8;
    if ((keyModifiers & KeyModifierMask) == CommandKeyModifier)
        return ControlPointCursor(int(ControlPointCursor::Rotate0) + eighth);
    return ResizeCursors[eighth % 4];
}

std::optional<ControlPointCursor> ControlPointCursors::cursorForControlPoint(int handle, quint32 keyModifiers) const
{
    if (m_item.locked())
        return ControlPointCursor::Locked;
    const ElementGeometry &geometry = m_item.geometry();
    const float angle = geometry.currentAngleForControlPoint(handle);
    const std::optional<ControlPointCursor> cursor = cursorForAngle(angle, keyModifiers);
    if (handle % 2 != 0)
        return cursor;
    const auto neighbours = [&](int offset) {
        return cursorForAngle(geometry.currentAngleForControlPoint((handle + offset + 8) % 8), keyModifiers);
    };
    if (cursor == neighbours(1))
        return cursorForAngle(angle - 45, keyModifiers);
    if (cursor == neighbours(-1))
        return cursorForAngle(angle + 45, keyModifiers);
    return cursor;
}

QList<ControlPointDescription> ControlPointCursors::controlPointsAndCursors(quint32 keyModifiers) const
{
    const bool locked = m_item.locked();
    QList<ControlPointDescription> handles;
    handles.reserve(8);
    for (int i = 0; i < 8; ++i) {
        const std::optional<ControlPointCursor> cursor =
            locked ? ControlPointCursor::Locked : cursorForControlPoint(i, keyModifiers);
        handles.append({m_item.geometry().visPoints()[size_t(i)], locked, cursor});
    }
    return handles;
}
