#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Where a new document window goes. A document saved with its window's
// place opens exactly there. Otherwise the window takes the size of the
// document window closed last (when that size has both extents) or keeps
// its own, and is cascaded from the front document window's top-left
// corner, or put at the top-left of the screen's free area when there is
// no other document window. A cascaded window that would leave the free
// area starts again at its top-left.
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

    // Each step of the cascade moves this far right and down.
    static constexpr int CascadeOffset = 22;

    // The content rectangle, in screen coordinates.
    QRect contentRect;
    bool cascaded = false;

    static WindowPlacement place(const Input &input);
};
