#pragma once

class CellGrid;
class QPainter;

// What a day-cell grid paints over its cached drawing, in page coordinates,
// without drawing the grid again: the rings round its selected events
// (not while the element is resized or rotated), the feedback of an event
// dragged to another day (the day under the pointer tinted in the selection
// colour and the event's picture centred on the pointer while it is over
// the element), and the tint where a drag from outside would land.
class CellGridOverlay
{
public:
    explicit CellGridOverlay(CellGrid &grid) : m_grid(grid) {}

    void draw(QPainter &painter);

private:
    void drawEventDrag(QPainter &painter);

    CellGrid &m_grid;
};
