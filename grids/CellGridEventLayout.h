#pragma once

#include "graphics/Region.h"
#include "grids/GridDayShapes.h"
#include "grids/OverflowSign.h"
#include "platform/values/CalendarDate.h"

#include <QList>
#include <QRectF>

class Event;
class EventTitleDisplayDelegate;
class CellGrid;
class QPainter;

// What a layout of a grid's events placed in one shown day, in drawing
// order: each title with the room it was laid out in (its text's rectangle,
// what it flows around, the last day of its bar), whether the day
// overflowed and the sign it shows for that. Drawing it again lays nothing
// out.
struct PlacedEventTitle
{
    Event *event;
    CalendarDate through;
    QRectF text;
    Region obstacles;
};
struct PlacedDay
{
    CalendarDate date;
    QRectF cell;
    bool overflowed = false;
    OverflowSign sign;
    QList<PlacedEventTitle> titles;
};
using CellGridPlacedEvents = QList<PlacedDay>;

// Places the events of a day-cell grid's days inside their cells, row by row,
// and draws them when given a painter: the same rules build the grid's cells
// and draw them, so what is hit-tested is what was drawn.
//
// In a day, from the top of its cell down, each event's title flows around
// what is used already (the day number, with about a space beside it, and
// the events above it):
// 1. the bars of all-day events laid out in an earlier day of the row that
//    reach this day, held over where they are;
// 2. the day's other all-day events in their order, an event of several days
//    as one bar over the shown days of the row it reaches (never past the
//    last day drawn), cut back to the interval's last day when the days
//    around the interval show no events;
// 3. its timed events in their order.
// A framed event's text is 2 points in from the sides and 4 from its top;
// every later event keeps clear of the whole width of the earlier ones, and
// of a 5-point gap below a framed one. An unframed event is bare text, and
// the next starts 3 points above its frame's bottom. A frame keeps clear of
// the day numbers: it goes above or below them (a bar, below all the numbers
// of its days), else beside a day's number, where one of those holds its
// whole title; in a cell too small for that, it takes the whole room and is
// drawn leaving the numbers out.
//
// A word too wide for the day's width ends its title there, cut with an
// ellipsis, and the events after it go on below. The first title that runs
// out of room below ends the day: it is still placed, its frame cut at the
// bottom of its room, showing the lines that fit with the last one ending in
// an ellipsis, and nothing after it is placed (a title that finds no room at
// all, or room for its ellipsis alone, is not placed either). The drawn day is recorded as overflowed. Where every one
// of its events shows and only the last title is cut, that title's ellipsis
// is the day's sign; where an event does not show at all, the day shows a
// sign at every size, which never covers a title, a frame or the day number:
// the overflow badge; in a cell without room for it, the count of the events
// left out; else a mark (the cells keep room for one beside their numbers).
// - The sign takes a band of its own at the bottom of the cell, its
//   standard place: the events from the first whose title or frame reached
//   the band are laid out again to end above it (those above keep their
//   layout), so no line is split around the sign and no frame runs under it;
// - unless that band would leave none of the day's own titles showing text
//   where the whole cell shows one: a title the cell has room for beside a
//   sign is printed as far as it fits, and the sign goes where the titles
//   leave room, on the bottom band or else the top one (beside the day
//   number), as near the middle as it can; with no such room, in the bottom
//   right corner, the titles from the band up ending left of it.
// - In a cell with room for a title or the sign but not both, the sign
//   wins: it is the only word of the events that do not show.
// An event without a title takes the line of an empty one. The days outside
// the interval show no events unless the grid shows theirs.
class CellGridEventLayout
{
public:
    CellGridEventLayout(CellGrid &grid, GridDayShapes &days, EventTitleDisplayDelegate &frames);

    // Lays out every shown day and keeps each day's event shapes in its cell,
    // in drawing order; the grid's record of displayed events starts afresh.
    // Answers what was placed, to be drawn.
    CellGridPlacedEvents layOutDays();
    // What a layout of these cells placed, through the frames (drawn with
    // `painter`, when given, each overflowed day with its badge) and
    // recorded as displayed afresh, without laying anything out again.
    void showPlacedEvents(const CellGridPlacedEvents &placed, QPainter *painter);

    // What a new event in `rect` flows around: `used`, and each earlier
    // event's rectangle widened to the whole width of `rect` and, unless the
    // new event is unframed, grown 5 points down.
    static Region extendedUsedSpace(const Region &used, const QRectF &rect, const QList<QRectF> &eventRects,
                                    bool unframed);
    // What titles and frames keep clear of around day numbers (`numbers`):
    // about a space at either side, so that a start time never reads as
    // more digits of the number.
    static Region keptClearOfTitles(const Region &numbers);

private:
    class Day;

    // One day, after the day before it in the row left `priorDay` (empty at
    // the start of a row); what it placed goes into `placed`.
    QList<GridEventShape> makeEventShapesForDate(const CalendarDate &date, const QList<GridEventShape> &priorDay,
                                                 CellGridPlacedEvents &placed);
    // A title placed in its day, through the frames.
    QRectF showTitle(const PlacedEventTitle &title, const CalendarDate &date, QRectF *picture, QPainter *painter);

    CellGrid &m_grid;
    GridDayShapes &m_days;
    EventTitleDisplayDelegate &m_frames;
};
