/*
 * Paints in a fixed order, each step over the one before: selection rings, then the dragged
 * event's feedback, then the tint for a drag from outside. The state of each drag is read from the
 * grid at every draw, and nothing is kept here.
 */
#include "grids/CellGridOverlay.h"

#include "graphics/ColorAdditions.h"
#include "graphics/ScopedPainterState.h"
#include "grids/CellGrid.h"

#include <QPainter>

void CellGridOverlay::draw(QPainter &painter)
{
    if (!m_grid.isResizing() && !m_grid.isRotating())
        m_grid.drawSelectedEventPaths(painter);
    drawEventDrag(painter);
    const GridExternalDragTarget &external = m_grid.externalDragTarget();
    if (external.kind != GridExternalDragTarget::None)
        m_grid.drawing().nonCachedFinalDrawForExternalDragInRect(painter, external.rect);
}

void CellGridOverlay::drawEventDrag(QPainter &painter)
{
    const EventDragFeedback &drag = m_grid.eventDragFeedback();
    if (drag.draggedEventImage.isNull())
        return;
    // Without a day under the pointer only the picture is drawn.
    if (const GridDayShape *day = m_grid.dayShapes().dayForDate(drag.draggingEventInDate)) {
        const ScopedPainterState state(painter);
        // Combined with the painter's own transform, and undone at the end of this block so that
        // the picture below is not turned.
        painter.setWorldTransform(m_grid.DisplayItem::geometry().displayTransform(), true);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(day->rect, dropTargetHighlightColor());
    }
    // The pointer's picture on the page, unturned.
    if (m_grid.DisplayItem::geometry().visPath().contains(drag.dragPoint.toPointF())) {
        // A picture of 40 by 20 at point (100, 100) has its corner at (80, 90).
        const QSizeF &half = drag.draggedEventImageHalfSize;
        painter.drawImage(drag.dragPoint.toPointF() - QPointF(half.width(), half.height()), drag.draggedEventImage);
    }
}
