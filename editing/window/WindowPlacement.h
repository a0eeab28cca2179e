#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <variant>

// Where a new document window goes. A document saved with its window's
// place opens there. Otherwise the window takes the size of the document
// window closed last (when that size has both extents) or keeps its own,
// and is cascaded from the front document window's top-left corner, or put
// at the top-left of the screen's free area when there is no other document
// window. A cascade that would leave the free area goes on from its left or
// top edge, never exactly over the window it cascades from. Whatever the
// place, the whole frame, title bar included, ends inside the free area: a
// window too large for it is made smaller.
//
// A stored place is the window's contents' (as the document keeps it), so
// the window goes back by its contents and comes back exactly where it was
// whatever frame the window manager draws; a cascade places the frame, as
// it steps from the front window's frame.
struct WindowPlacement
{
    // Where the window's frame, title bar included, has its top-left corner.
    struct FrameTopLeft
    {
        QPoint value;
        friend bool operator==(const FrameTopLeft &, const FrameTopLeft &) = default;
    };
    // Where the window's contents have theirs, inside whatever frame.
    struct ContentTopLeft
    {
        QPoint value;
        friend bool operator==(const ContentTopLeft &, const ContentTopLeft &) = default;
    };

    struct Input
    {
        // The content rectangle the document stores; null when none.
        QRect storedContentRect;
        // The setting of the document window closed last; empty when none.
        QSize lastClosedContentSize;
        QSize defaultContentSize;
        // The frame of the front other document window.
        std::optional<QRect> referenceFrame;
        // The screen less its panels.
        QRect availableGeometry;
        // What the window's frame adds around its content.
        QMargins frameMargins;
    };

    // Each step of the cascade moves this far right and down, or a title
    // bar's height when that is more.
    static constexpr int CascadeOffset = 22;

    // In screen coordinates: the window's corner, and the content's size.
    std::variant<FrameTopLeft, ContentTopLeft> corner;
    QSize contentSize;

    static WindowPlacement place(const Input &input);
};
