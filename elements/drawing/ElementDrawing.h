#pragma once

#include "elements/items/ElementSelection.h"

#include <QPen>
#include <QRectF>

#include <optional>

class DisplayItem;
class QPainter;

// How a page element draws itself, in two halves around its kind's content.
// The first half fills the outline (a gradient over a solid underlay, except
// in the drawing cache, where the underlay is left out), clips to it, turns
// into the element's own unrotated frame and draws the element's picture;
// the kind's content follows, clipped and turned alike; the second half
// strokes the frame on the outline, half of it outside, no longer clipped.
// The store's undo registration is off for the whole drawing, so that what
// drawing stores (a picture's fitted scale) is no undo step.
//
// Also the element's look as the page view asks about it: whether it needs a
// selection outline to be seen, and the tint over it while a dragged file
// hovers over it.
class ElementDrawing
{
public:
    explicit ElementDrawing(DisplayItem &item);
    ElementDrawing(const ElementDrawing &) = delete;
    ElementDrawing &operator=(const ElementDrawing &) = delete;

    // The element's predraw, drawContent and postdraw (its kind may replace
    // each), the painter's state put back between content and frame and
    // again at the end.
    void draw(QPainter &painter, ElementSelection selection);
    // The base halves.
    void predraw(QPainter &painter);
    void postdraw(QPainter &painter);
    // The pen postdraw strokes the frame with; none without a frame.
    std::optional<QPen> framePenOnOutline() const;

    // The tint of a hovering drag, drawn over the element outside its cache:
    // over the whole outline for a null `rect`, else over `rect` in the
    // element's own frame. Nothing while no drag hovers.
    void nonCachedFinalDrawForExternalDragInRect(QPainter &painter, const QRectF &rect);
    bool isHandlingExternalDrag() const { return m_handlingExternalDrag; }
    // Redraws the element from its cache with or without the tint.
    void setHandlingExternalDrag(bool handling);

    // Whether the element is hard to see by itself: neither a fill nor a
    // frame of at least 10% alpha, or the element itself at 40% or less.
    // The end colour of a gradient is not looked at.
    bool needsSelectionFrame() const;

private:
    void fill(QPainter &painter);

    DisplayItem &m_item;
    bool m_handlingExternalDrag = false;
};
