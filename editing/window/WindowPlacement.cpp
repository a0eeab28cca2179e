#include "editing/window/WindowPlacement.h"

#include <QMargins>

WindowPlacement WindowPlacement::place(const Input &input)
{
    if (!input.storedContentRect.isNull())
        return {input.storedContentRect, false};
    const bool lastSizeUsable = input.lastClosedContentSize.width() > 0 && input.lastClosedContentSize.height() > 0;
    const QSize size = lastSizeUsable ? input.lastClosedContentSize : input.defaultContentSize;
    const QPoint screenTopLeft = input.availableGeometry.topLeft();
    QPoint frameTopLeft = screenTopLeft;
    if (input.referenceFrame) {
        frameTopLeft = input.referenceFrame->topLeft() + QPoint(CascadeOffset, CascadeOffset);
        const QRect frame(frameTopLeft, size.grownBy(input.frameMargins));
        if (!input.availableGeometry.contains(frame))
            frameTopLeft = screenTopLeft;
    }
    const QPoint contentTopLeft = frameTopLeft + QPoint(input.frameMargins.left(), input.frameMargins.top());
    return {QRect(contentTopLeft, size), true};
}
