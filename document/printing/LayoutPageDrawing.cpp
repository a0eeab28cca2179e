/*
 * Draws whichever page the layout has current, so a caller wanting another page must turn to it
 * first. Later items cover earlier ones.
 */
#include "document/printing/LayoutPageDrawing.h"

#include "document/CalendarLayout.h"
#include "elements/items/DisplayItem.h"

void drawLayoutPage(CalendarLayout &layout, QPainter &painter, const QRectF &rect, ElementDrawingCache::Output output)
{
    const QRectF page(0, 0, layout.width(), layout.height());
    layout.drawBackgroundRect(painter, page, rect);
    for (DisplayItem *item : layout.displayItemsOnPage(layout.currentPage()))
        item->fastDrawRect(painter, rect, ElementSelection::Unselected, output);
}
