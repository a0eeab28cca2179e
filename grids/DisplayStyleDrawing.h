#pragma once

#include "grids/CellDrawingFlags.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <optional>

class CalendarDate;
class DisplayStyle;
class Grid;
class QPainter;

// Draws a display style: a grid's day cell, its title or a day-name cell, the
// bar of an event, and the fill preview of the inspector. The style keeps no
// drawing state; this reads its attributes on every call and is made for the
// length of a drawing.
//
// A cell is drawn in three layers inside the shape the style gives it: the
// fill (solid, or a gradient at the style's angle), the picture (over the
// whole cell, or clipped to the shape), and the frame, which only shapes
// other than the rectangle stroke: a rectangular cell's lines are the grid's.
// Then the day number, unless it causes wrap (DisplayStyleDayNumber).
//
// Shapes keep their edges on the pixel grid: a frame of an odd whole
// thickness is stroked on the shape's rectangle as it is, any other grows
// the rectangle by half a point on each side. Circles, stars, hearts and
// rounded squares are square, centred in the cell. In a grid without spacing
// a rectangular cell starts on the edges of the one drawn before it
// (GridDrawnEdges), one point wider and higher than the cell, so neighbours
// join without a gap.
class DisplayStyleDrawing
{
public:
    explicit DisplayStyleDrawing(const DisplayStyle &style);

    // Draws the style in the cell `dateRect` as `flags` ask; a cell neither of
    // a shown day nor ShapeOnly gets nothing but its day number. `date` may
    // be null where a style is drawn without one. Answers the rectangle of the
    // shape (for an event bar, `dateRect`).
    QRectF drawInRect(QPainter &painter, const QRectF &dateRect, CellDrawingFlags flags, const CalendarDate &date) const;
    // The shape without a day number, as title and day-name cells have it.
    QRectF drawInRect(QPainter &painter, const QRectF &rect) const;
    // An event's bar; of `barEnds` only EventStartsInBar and EventEndsInBar count.
    QRectF drawForEventInRect(QPainter &painter, const QRectF &rect, CellDrawingFlags barEnds) const;
    // What the bar covers, for the shadow under it: the bar as drawn, but an
    // opaque fill laid in one colour, which covers as its gradient would.
    void drawEventSilhouetteInRect(QPainter &painter, const QRectF &rect, CellDrawingFlags barEnds) const;
    // The same as one shape, for a bar that hides what is under it.
    std::optional<QPainterPath> eventSilhouettePathInRect(const QRectF &rect, CellDrawingFlags barEnds) const;
    // Whether an event's bar hides all that is under its outline: an opaque
    // fill, and a frame, if any, of an opaque colour.
    bool eventBarHidesWhatIsUnder() const;

    // Where the shape goes in a cell.
    QRectF shapeRectInDateRect(const QRectF &dateRect) const;
    // The closed outline of the style's shape in `rect`; a rectangle for a
    // shape the program does not know.
    QPainterPath pathInRect(const QRectF &rect) const;
    // An event bar whatever the shape: a rectangle with the style's corner
    // radius on the ends where the event starts and ends.
    QPainterPath eventPathInRect(const QRectF &rect, CellDrawingFlags barEnds) const;
    // Where the picture covers the cell, for finding a click on it; the zero
    // rectangle when the picture is clipped to the shape, or without one.
    QRectF imageRectInDateRect(const QRectF &dateRect) const;

    // The fill, or the gradient always at 180 degrees, over the whole `rect`.
    void drawBackgroundPreviewInRect(QPainter &painter, const QRectF &rect) const;

    // The one place the colours of a cell's fill and day number pass on their
    // way to the screen; they go unchanged, in the interval or out of it.
    static QColor convertColor(const QColor &color, CellDrawingFlags flags);

private:
    QRectF joinedRectangleInDateRect(const QRectF &dateRect) const;
    qreal cornerRadiusInRect(const QRectF &rect) const;
    // The style's fill inside `path`, a gradient along the axis of `gradientRect`.
    void fillPath(QPainter &painter, const QPainterPath &path, const QRectF &gradientRect, CellDrawingFlags flags) const;
    bool fillIsOpaque() const;
    void drawPicture(QPainter &painter, const QRectF &dateRect, const QRectF &shapeRect, const QPainterPath &shape) const;
    void strokeFrame(QPainter &painter, const QPainterPath &path) const;
    // A bar's outline moved out by `distance` (in, where it is negative).
    QPainterPath eventPathOffsetInRect(const QRectF &rect, qreal distance, CellDrawingFlags barEnds) const;
    // A bar's fill and frame.
    void drawEventBar(QPainter &painter, const QRectF &rect, CellDrawingFlags barEnds) const;
    // A bar's frame, covering what a stroke of its outline would.
    void fillEventFrame(QPainter &painter, const QRectF &rect, CellDrawingFlags barEnds) const;

    const DisplayStyle &m_style;
    const Grid *m_grid;
};
