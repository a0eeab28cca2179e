#pragma once

#include "editing/ViewCoordinates.h"

#include <Qt>

#include <optional>

// The page keys of the page scroll view: Page Up, Page Down, Home and End
// scroll vertically, and horizontally with Shift alone held (Shift with any
// other modifier still scrolls vertically). A page step is one visible
// height or width, with no overlap; Home and End reach the page's edges.
enum class PageScroll {
    PageUp,
    PageDown,
    PageLeft,
    PageRight,
    HomeTop,
    HomeLeft,
    EndBottom,
    EndRight,
};

// None for a key that is not a page key.
std::optional<PageScroll> pageScrollForKey(int key, Qt::KeyboardModifiers modifiers);

// Where the part in view goes: `visible` moved by the command within the
// view's `bounds`. Both in view coordinates.
ViewRect scrolledVisibleRect(PageScroll command, const ViewRect &visible, const ViewRect &bounds);
