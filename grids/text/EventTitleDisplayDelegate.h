#pragma once

#include "platform/text/AttributedString.h"

#include <QRectF>

class CalendarDate;
class Event;
class QPainter;

// The text laid out for an event in a day: its title, with whatever the
// element shows before it there.
struct EventTitleText
{
    AttributedString text;
    // How many characters at the text's start the element put before the
    // title (a start time): shown whole on the title's first line, or left
    // out where that line cannot hold them.
    int lead = 0;
};

// What the event title display asks of the element whose day cells it lays
// event titles out in. The day-cell grids' event frames implement it
// (CellGridEventFrames): they draw each event's frame behind the title and
// leave out the title being edited in place.
class EventTitleDisplayDelegate
{
public:
    virtual ~EventTitleDisplayDelegate() = default;

    virtual bool isEventBeingEdited(const Event &event) const = 0;
    // The text laid out for the event in the day of `date`.
    virtual EventTitleText titleOfEvent(const Event &event, const CalendarDate &date) const;
    // Told of every title laid out, before its text is drawn, with the title's
    // and the picture's rectangles (a null picture rectangle without one),
    // the days the title spans and their rectangle. With a painter (the
    // caller is drawing; null while it only lays out) it draws the event's
    // frame, fill, shadow and picture. Answers the event's frame rectangle,
    // which the display answers for the title.
    virtual QRectF willDrawTitleForEvent(Event &event, const QRectF &titleRect, const QRectF &imageRect,
                                         const CalendarDate &fromDate, const CalendarDate &throughDate,
                                         const QRectF &dateRect, QPainter *painter) = 0;
    // The frame willDrawTitleForEvent answers for a title, worked out alone:
    // nothing is drawn or recorded. A layout uses it to find what fits
    // before anything of a day is drawn.
    virtual QRectF frameRectForTitle(const QRectF &titleRect, const QRectF &dateRect) const = 0;
};
