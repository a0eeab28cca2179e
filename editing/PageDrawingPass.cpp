/*
 * Paints the part of a page that lies in one update rectangle. The backstop and the layout's
 * background come first; then the elements follow in list order, so that a later one covers an
 * earlier one. Whether an element is in the selected set decides its frame and what its drawing
 * cache is asked for. The layout, the list and the set are held by reference and must outlive the
 * pass.
 */
#include "editing/PageDrawingPass.h"

#include "document/CalendarLayout.h"
#include "editing/PageBackstop.h"
#include "elements/items/DisplayItem.h"
#include "graphics/ScopedPainterState.h"

#include <QPainter>
#include <QPen>

PageDrawingPass::PageDrawingPass(CalendarLayout &layout, const QList<DisplayItem *> &items,
                                 const QSet<const DisplayItem *> &selected, const Look &look)
    : m_layout(layout)
    , m_items(items)
    , m_selected(selected)
    , m_look(look)
{
}

void PageDrawingPass::draw(QPainter &painter, const QRectF &updateRect) const
{
    const QRectF page(0, 0, m_layout.width(), m_layout.height());
    // No clip is set yet, so the backstop gets the update rectangle itself.
    drawBackstop(painter, page, updateRect, m_layout.needsBackStopToDraw(), m_look.backstopColor);
    const ScopedPainterState state(painter);
    painter.setClipRect(updateRect, Qt::IntersectClip);
    m_layout.drawBackgroundRect(painter, page, updateRect);
    for (DisplayItem *item : m_items)
        drawElement(painter, *item, updateRect);
}

void PageDrawingPass::drawElement(QPainter &painter, DisplayItem &item, const QRectF &updateRect) const
{
    const QRectF part = item.drawingCache().coveredRect() & updateRect;
    if (part.isEmpty())
        return;
    const ElementSelection selection =
        m_selected.contains(&item) ? ElementSelection::Selected : ElementSelection::Unselected;
    if (selection == ElementSelection::Selected && item.needsSelectionFrame()) {
        // One pixel wide at any zoom.
        const ScopedPainterState state(painter);
        painter.setBrush(Qt::NoBrush);
        // The painter scales the pen too: at zoom 2 it is 0.5 points wide, one view pixel. A zoom
        // of 0 would divide by zero, hence the fallback.
        painter.setPen(QPen(m_look.highlightColor, m_look.zoom > 0 ? 1 / m_look.zoom : 1));
        painter.drawPath(item.geometry().selectionVisPath());
    }
    item.fastDrawRect(painter, part, selection, ElementDrawingCache::Output::Display);
}
