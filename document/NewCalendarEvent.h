#pragma once

#include "model/CalendarDocumentServices.h"
#include "model/EventSpan.h"
#include "platform/values/CalendarDate.h"

#include <QString>

class Calendar;
class CalendarEvent;

// A new calendar event of the user's, made the way the event list makes
// one: set up as any new event (now, timed or all-day by the settings or as
// the options ask, in the document's default look for its kind), titled
// `title` or given a new event's name, and moved to the day of `date` (kept
// on its own day when that lies in the
// month of `pageStart`, the page shown, for a null date). No event asks to be
// drawn again while it is made, and unless NoUndoGroup is among the options
// it is one undo step named "CreateCalendarEventActionName".
class NewCalendarEvent
{
public:
    // Null when the store made none, or when the options skip a title the
    // day already has.
    static CalendarEvent *make(Calendar &calendar, const CalendarDate &date, const QString &title,
                               NewEventOptions options, const CalendarDate &pageStart);
    // The same over a span known beforehand, as an import makes events: the
    // span's kind holds whatever the options say.
    static CalendarEvent *makeSpanning(Calendar &calendar, const EventSpan &span, const QString &title,
                                       NewEventOptions options);

private:
    // Set up over `span`, then moved to `moveTo` unless that is null.
    static CalendarEvent *makeOver(Calendar &calendar, const EventSpan &span, const QString &title,
                                   NewEventOptions options, const CalendarDate &moveTo);
};
