#pragma once

#include "platform/values/CalendarDate.h"

#include <QString>

#include <functional>

class Calendar;
class Event;

// The plain month table of a web page: a row of day names, then the days
// from the first date to the last, each with its events, all-day ones first,
// in their fonts and fills and with their pictures unless the page is to be
// very basic.
class WebMonthTable
{
public:
    // The relative path of an event's picture as written, or empty.
    using EventPicture = std::function<QString(const Event &)>;

    WebMonthTable(Calendar &calendar, bool veryBasic, EventPicture eventPicture = {});

    // `pictureLink` is the relative path of the picture over the table, or
    // empty. `keepGoing` is asked before each day; when it answers false the
    // table ends there, still whole as markup, and `cancelled` is set.
    QString html(const CalendarDate &first, const CalendarDate &last, const QString &pictureLink,
                 const std::function<bool()> &keepGoing, bool &cancelled);
    // One event's line: its title, escaped.
    QString eventLine(const Event &event) const;

private:
    QString dayText(const CalendarDate &day);

    Calendar &m_calendar;
    bool m_veryBasic;
    EventPicture m_eventPicture;
};
