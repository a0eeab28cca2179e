#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>

class Event;
class Grid;
class QPainter;

// How what is selected inside a grid shows on the page, over the grid's
// cached drawing and never in it:
// - each selected event the last pass drew gets a soft ring round every
//   outline drawn for it, in the system's selection colour while the event
//   is selected in this grid and the page view has the focus, in grey
//   otherwise; a repeating event's ring has a line through its middle, any
//   other a white inner edge. The rings never cover the events themselves,
//   and none is drawn while day cells are selected (their styles are being
//   edited) or for the event dragged or edited in place. A ring stays in its
//   event's own place in the cell (placeOf): where the place is narrower
//   than the ring, the ring narrows to it rather than covering the events
//   beside it, the cell's edge or the next cell;
// - the selected days' cells make one outline, which the page view animates.
class GridSelectionDrawing
{
public:
    explicit GridSelectionDrawing(const Grid &grid) : m_grid(grid) {}

    // In page coordinates: the painter as the page view hands it over.
    void drawSelectedEventPaths(QPainter &painter) const;
    // Empty when no day is selected or none of the selected was drawn.
    QPainterPath animatedSelectionPath() const;

private:
    bool isRinged(const Event *event) const;
    // The event's place in the cells its outline crosses: across each cell,
    // and up and down to halfway to the events drawn above and below it
    // there. Empty for an outline in no cell.
    QPainterPath placeOf(const Event *event, const QRectF &outline) const;

    const Grid &m_grid;
};
