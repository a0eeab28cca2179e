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
//   edited) or for the event dragged or edited in place;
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

    const Grid &m_grid;
};
