#pragma once

#include "graphics/SpacePoint.h"

#include <Qt>

// A mouse event as the page view hands it to a grid: where it happened in
// page coordinates (the layout's points, before the element's own turn), the
// modifier keys held and how many clicks it closes.
struct GridMouseEvent
{
    PagePoint pagePoint;
    Qt::KeyboardModifiers modifiers;
    int clickCount = 1;

    // The four modifiers a grid reads: shift, option (Alt), command (Ctrl)
    // and control (Meta). None of them held:
    bool hasNoModifier() const { return (modifiers & relevantModifiers) == Qt::NoModifier; }
    // Exactly these of the four, no other.
    bool hasOnly(Qt::KeyboardModifiers wanted) const { return (modifiers & relevantModifiers) == wanted; }

    static constexpr Qt::KeyboardModifiers relevantModifiers =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
};
