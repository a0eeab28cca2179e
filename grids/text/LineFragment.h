#pragma once

#include <QRectF>

// Proposals for a line start this wide; the container cuts them to its room.
inline constexpr qreal UnboundedLineWidth = 10000000.0;

// A line's room as a text container answers it: the fragment the line goes
// in, and the room left on the same band to the right of what blocks the
// fragment, where the next line may go. Both are null rectangles when there
// is no such room.
struct LineFragment
{
    QRectF rect;
    QRectF remaining;

    bool isNull() const { return rect.isNull(); }
    bool operator==(const LineFragment &) const = default;
};
