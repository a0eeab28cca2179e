#pragma once

#include "grids/text/EventTitleLayout.h"
#include "grids/text/LayoutCache.h"

#include <QRectF>

class CalendarDate;
class Event;
class EventTitleDisplayDelegate;
class QPainter;
class Region;

// Lays one event's title out in a day rectangle (a cell, or the bar of the
// cells a title spans) around obstacles, places the event's picture, has the
// delegate draw the event's frame behind the text, draws the text, and tells
// whether all of it fitted (EventTitleLayout holds the rules).
//
// One shared instance, on the thread that draws the pages. Its layouts are
// kept for the calls that follow with the same title in the same room, so
// a grid's second pass over a day and a page drawn again lay nothing out.
class CalendarEventTitleDisplay
{
public:
    static CalendarEventTitleDisplay &sharedCalendarEventTitleDisplay();
    Q_DISABLE_COPY_MOVE(CalendarEventTitleDisplay)

    // Answers the rectangle the title takes on the page (the delegate's frame
    // rectangle when there is a delegate), after cutting it at the day's
    // bottom; an event without a stored title lays out as an empty title.
    // With `painter` the title is drawn, unless it is being edited in place
    // or takes no room. `imageRect` receives the picture's rectangle on the
    // page.
    QRectF calcTitleOfEvent(Event &event, const CalendarDate &fromDate, const CalendarDate &throughDate,
                            const QRectF &dayRect, const Region &obstacles, EventTitleDisplayDelegate *delegate,
                            QRectF *imageRect, QPainter *painter);
    // The same with nothing drawn and no picture rectangle asked, in a day
    // rectangle cut short at its bottom from one reaching down to
    // `uncutBottom`: the title's layout kept from the uncut day gives the
    // lines that still fit, rather than laying them out again.
    QRectF measureTitleInCutDay(Event &event, const CalendarDate &fromDate, const CalendarDate &throughDate,
                                const QRectF &dayRect, qreal uncutBottom, const Region &obstacles,
                                EventTitleDisplayDelegate *delegate);
    // Whether all of the last title fitted; an empty title always does.
    bool heldAllText() const { return m_heldAllText; }
    // Whether the last title was cut for want of room below it: one that
    // ends at a word too wide for the day's width, cut there with an
    // ellipsis, leaves the room below to what follows.
    bool ranOutOfRoom() const { return m_ranOutOfRoom; }
    // Whether the last title shows any of its text, more than an ellipsis
    // where its first letter would be; an empty title does.
    bool showedText() const { return m_showedText; }
    // How many of the last title's characters it shows.
    qsizetype shownLength() const { return m_shownLength; }

private:
    // The days a title goes in, and the room it has there.
    struct Day
    {
        const CalendarDate &from;
        const CalendarDate &through;
        const QRectF &rect;
        // Where the room would end had it not been cut short.
        qreal uncutBottom;
    };

    CalendarEventTitleDisplay();

    QRectF showTitle(Event &event, const Day &day, const Region &obstacles, EventTitleDisplayDelegate *delegate,
                     QRectF *imageRect, QPainter *painter);
    std::shared_ptr<const EventTitleLayout> layoutFor(const EventTitleLayout::Key &key, qreal uncutHeight);

    LayoutCache<EventTitleLayout::Key, EventTitleLayout> m_layouts;
    bool m_heldAllText = false;
    bool m_ranOutOfRoom = false;
    bool m_showedText = false;
    qsizetype m_shownLength = 0;
};
