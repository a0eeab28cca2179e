/*
 * Turns a page key into a scroll command, and a scroll command into the rectangle that should come
 * into view. The two steps share no state, so a command can also be applied without a key press.
 */
#include "editing/PageScrolling.h"

std::optional<PageScroll> pageScrollForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Modifiers outside these four are masked out, so Shift with Page Up on the keypad still
    // counts as Shift alone.
    constexpr Qt::KeyboardModifiers Compared = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
        | Qt::MetaModifier;
    const bool horizontal = (modifiers & Compared) == Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_PageUp:
        return horizontal ? PageScroll::PageLeft : PageScroll::PageUp;
    case Qt::Key_PageDown:
        return horizontal ? PageScroll::PageRight : PageScroll::PageDown;
    case Qt::Key_Home:
        return horizontal ? PageScroll::HomeLeft : PageScroll::HomeTop;
    case Qt::Key_End:
        return horizontal ? PageScroll::EndRight : PageScroll::EndBottom;
    default:
        return std::nullopt;
    }
}

ViewRect scrolledVisibleRect(PageScroll command, const ViewRect &visible, const ViewRect &bounds)
{
    // Page steps are not held within the bounds: with the top at 100 and a height of 300, Page Up
    // gives a top of -200.
    QRectF v = visible.value;
    const QRectF &b = bounds.value;
    switch (command) {
    case PageScroll::PageUp:
        v.translate(0, -v.height());
        break;
    case PageScroll::PageDown:
        v.translate(0, v.height());
        break;
    case PageScroll::PageLeft:
        v.translate(-v.width(), 0);
        break;
    case PageScroll::PageRight:
        v.translate(v.width(), 0);
        break;
    case PageScroll::HomeTop:
        v.moveTop(0);
        break;
    case PageScroll::HomeLeft:
        v.moveLeft(0);
        break;
    case PageScroll::EndBottom:
        // With bounds from 0 to 1000 and 300 in view, the top lands at 700 and the lower edge at
        // 1000.
        v.moveTop(b.y() + b.height() - v.height());
        break;
    case PageScroll::EndRight:
        v.moveLeft(b.x() + b.width() - v.width());
        break;
    }
    return {v};
}
