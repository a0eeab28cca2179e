#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where a new document window goes. A document saved with its window's
// place opens there. Otherwise the window takes the size of the document
// window closed last (when that size has both extents) or keeps its own,
// and is cascaded from the front document window's top-left corner, or put
// at the top-left of the screen's free area when there is no other document
// window. A cascade that would leave the free area goes on from its left or
// top edge, never exactly over the window it cascades from. Whatever the
// place, the whole frame, title bar included, ends inside the free area: a
// window too large for it is made smaller.
struct WindowPlacement
{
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

    // In screen coordinates: the frame's top-left corner, and the content's
    // size.
    QPoint frameTopLeft;
    QSize contentSize;
    bool cascaded = false;

    static WindowPlacement place(const Input &input);
};
