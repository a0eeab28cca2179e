#include "editing/window/WindowPlacement.h"

#include <algorithm>

namespace {

// The cascade's next corner: one step on from the reference, going on from
// the free area's left or top edge where the frame would leave it. A step
// is never less than a title bar, so the one behind stays in sight.
QPoint cascadedTopLeft(const QRect &reference, const QSize &frame, const QRect &available, int titleBar)
{
    const int offset = std::max(WindowPlacement::CascadeOffset, titleBar);
    const QPoint step(offset, offset);
    QPoint corner = reference.topLeft() + step;
    if (corner.x() + frame.width() > available.x() + available.width())
        corner.setX(available.x());
    if (corner.y() + frame.height() > available.y() + available.height())
        corner.setY(available.y());
    // Started again where the reference stands: one step on, so its title
    // bar still shows.
    if (corner == reference.topLeft())
        corner += step;
    return corner;
}

} // namespace

WindowPlacement WindowPlacement::place(const Input &input)
{
    const QMargins &margins = input.frameMargins;
    const QRect &available = input.availableGeometry;
    const bool lastSizeUsable = input.lastClosedContentSize.width() > 0 && input.lastClosedContentSize.height() > 0;
    QSize size = !input.storedContentRect.isNull() ? input.storedContentRect.size()
                 : lastSizeUsable               ? input.lastClosedContentSize
                                                : input.defaultContentSize;
    size = size.boundedTo(available.size().shrunkBy(margins)).expandedTo(QSize(1, 1));
    const QSize frame = size.grownBy(margins);

    QPoint corner = available.topLeft();
    const bool stored = !input.storedContentRect.isNull();
    if (stored)
        corner = input.storedContentRect.topLeft() - QPoint(margins.left(), margins.top());
    else if (input.referenceFrame)
        corner = cascadedTopLeft(*input.referenceFrame, frame, available, margins.top());
    // Kept whole inside the free area, title bar first.
    corner.setX(std::max(available.x(), std::min(corner.x(), available.x() + available.width() - frame.width())));
    corner.setY(std::max(available.y(), std::min(corner.y(), available.y() + available.height() - frame.height())));
    if (stored)
        return {ContentTopLeft{corner + QPoint(margins.left(), margins.top())}, size};
    return {FrameTopLeft{corner}, size};
}
