#pragma once

#include "grids/CellDrawingFlags.h"
#include "graphics/Region.h"

#include <QFont>
#include <QRectF>
#include <Qt>

#include <optional>

class CalendarDate;
class DisplayStyle;
class QPainter;

// The number of its day of the month that a day cell shows, placed by the
// cell's display style anywhere inside the cell inset by 2 points: the
// placements are fractions of the room left around the number, 0 against the
// MinX (MinY) side, 1 against the other. Every day of a style takes the
// rectangle of its font's largest number (DayNumberSizes), so the numbers of
// a month line up and their rectangles cost no measuring.
//
// A cell too small for the digits (the short rows of a small mini
// calendar) shows its number in a smaller size of the font, the largest
// whose digits fit the cell, rather than a slice of it cut by the cell's
// edges; a cell too small for even the smallest size shows none. The
// number's line may reach past a short cell: only the room it keeps for
// accents and descenders is cut.
//
// A number either lies under the day's events, drawn with the cell before
// them, or it causes wrap: then it is an obstacle the events' titles flow
// around, and it is drawn after them. Either way only the days a grid shows
// (InInterval or ShownOutOfInterval) have one, and only while the style's
// number is visible.
class DisplayStyleDayNumber
{
public:
    explicit DisplayStyleDayNumber(const DisplayStyle &style);

    // Left up to a horizontal placement of 0.33, centred up to 0.66, right
    // beyond. The stored single-precision placement is compared with the
    // double bounds, so a stored 0.33 (a hair above 0.33) already centres and
    // a stored 0.66 aligns right.
    Qt::Alignment dayNumberAlignment() const;

    // The number of a cell as drawn: its font, its rectangle (one line of
    // the font), and the part of it the digits' ink takes.
    struct FittedNumber
    {
        QFont font;
        QRectF rect;
        QRectF ink;
    };
    // The style's number in a cell: in the style's font when its digits fit
    // the cell, else in the largest smaller size whose digits do; nothing
    // when none does. The digits' ink lies inside the cell.
    std::optional<FittedNumber> fittedNumberInDateRect(const QRectF &dateRect) const;
    // The rectangle of the style's numbers in a cell; a null rectangle when
    // the cell has no room for one.
    QRectF dateNumberRectInDateRect(const QRectF &dateRect) const;
    // Where in a cell the number may be placed: the cell inset by 2 points.
    static QRectF placementRectInDateRect(const QRectF &dateRect);

    // Draws the number of a day whose number causes wrap; the grid calls it
    // once the cell's events are drawn.
    void drawDayNumberInRect(QPainter &painter, const QRectF &dateRect, CellDrawingFlags flags,
                             const CalendarDate &date) const;
    // Draws the number whether it wraps or not, clipped to the cell; the
    // cell's own drawing calls it for a number under the events.
    void drawNumberInRect(QPainter &painter, const QRectF &dateRect, CellDrawingFlags flags,
                          const CalendarDate &date) const;

    // The number's rectangle as the obstacle of the cell's event titles, when
    // it causes wrap; nothing otherwise.
    std::optional<Region> obstaclesInRect(const QRectF &dateRect, CellDrawingFlags flags) const;

private:
    bool isShownIn(CellDrawingFlags flags) const;

    const DisplayStyle &m_style;
};
