#pragma once

#include "grids/CellDrawingFlags.h"
#include "grids/text/EventTitleDisplayDelegate.h"

#include <QPainterPath>
#include <QRectF>

class DisplayStyle;
class CalendarImage;
class CellGrid;
class CellGridEventShadows;

// How a day-cell grid frames the events it lays out in its cells: the delegate
// the shared event title display calls for every title before drawing its
// text. For one pass over the grid's days: building its cells, casting the
// events' shadows, or drawing.
//
// An event's frame runs across the whole width of its day (or bar), from 2
// points above its text to 2 below, on half points; its outline is the
// event's display style's bar, rounded at the ends where the event starts
// and ends, and is recorded with the event in the grid's display record for
// hit tests and the selection rings.
//
// Casting, each framed event with a shadow paints its bar into the shadows
// (CellGridEventShadows), which go under all the events at once. Drawing,
// each frame is filled and stroked by the style, leaving out the day numbers
// it would run under, and the event's picture goes over it, fitted whole to
// the room its box gets; the event being dragged is a dashed placeholder instead, without
// a shadow. The event whose title is edited in place is laid out and
// recorded but neither drawn nor shadowed.
//
// A grid that shows start times puts a timed event's start time (the
// locale's short form, kept in one piece) before its title, in the title's
// look, on the day it starts.
class CellGridEventFrames : public EventTitleDisplayDelegate
{
public:
    // Casting into `shadows` when given; drawing when the display hands a painter.
    explicit CellGridEventFrames(CellGrid &grid, CellGridEventShadows *shadows = nullptr);

    bool isEventBeingEdited(const Event &event) const override;
    // On its first day, a timed event's title follows its start time where
    // the grid shows start times (CellGrid::showsEventStartTimes).
    EventTitleText titleOfEvent(const Event &event, const CalendarDate &date) const override;
    QRectF willDrawTitleForEvent(Event &event, const QRectF &titleRect, const QRectF &imageRect,
                                 const CalendarDate &fromDate, const CalendarDate &throughDate,
                                 const QRectF &dateRect, QPainter *painter) override;

    // The frame of a title in its day (or bar); null when the title lies
    // outside it.
    QRectF frameRectForTitle(const QRectF &titleRect, const QRectF &dateRect) const override;

private:
    static CellDrawingFlags barEnds(const Event &event, const CalendarDate &fromDate, const CalendarDate &throughDate);
    void castShadow(const Event &event, const DisplayStyle *style, const QRectF &frame, CellDrawingFlags ends,
                    const QPainterPath &outline, const QPainterPath &numbers);
    static void drawPlaceholder(QPainter &painter, const QPainterPath &outline);
    // The day numbers (with the room titles keep beside them) of the days
    // from `fromDate` through `throughDate` that `frame` would reach.
    QPainterPath dayNumbersUnder(const QRectF &frame, const CalendarDate &fromDate,
                                 const CalendarDate &throughDate) const;
    // Where a frame's line and look reach.
    static QRectF reachOf(const QRectF &frame);
    // Clips the painter to the reach of `frame` less `numbers`.
    static void leaveOut(QPainter &painter, const QRectF &frame, const QPainterPath &numbers);
    // The event's picture, placed for its box of `box`'s size, drawn in
    // `rect`: where the event's room gives the box less, the whole box
    // shrunk to fit, its middle at the rectangle's, so that the photo shows
    // whole and never as a strip of its edge.
    static void drawPictureInBox(QPainter &painter, CalendarImage &picture, const QSizeF &box, const QRectF &rect);

    CellGrid &m_grid;
    CellGridEventShadows *m_shadows;
};
