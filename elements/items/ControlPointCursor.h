#pragma once

// The cursor a handle of an element shows: a resize arrow along the
// handle's direction, a turning arrow for that direction, or the lock of a
// locked element. The page view turns it into the pointer's shape.
enum class ControlPointCursor {
    ResizeHoriz,
    ResizeVert,
    // Along the diagonal from bottom-left to top-right.
    Resize45Angle,
    // Along the diagonal from top-left to bottom-right.
    Resize135Angle,
    // A turn at the handle pointing right, then each 45 degrees clockwise on
    // the page (the page's y axis points down).
    Rotate0,
    Rotate45,
    Rotate90,
    Rotate135,
    Rotate180,
    Rotate225,
    Rotate270,
    Rotate315,
    Locked,
};

inline constexpr int ControlPointCursorCount = int(ControlPointCursor::Locked) + 1;
