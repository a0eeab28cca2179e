#pragma once

#include "exchange/calendars/ICalendarEventFields.h"
#include "exchange/calendars/LibicalOwned.h"
#include "exchange/calendars/ZoneDefinitionCheck.h"

#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QStringList>

#include <vector>

class ExpansionBudget;

// An event component of a calendar as read: its fields, the line it starts
// on, and the component itself where a series or a changed occurrence needs
// more of it (its rule, dates, status), its rules parked as text till then
// (ParkedRules); the others are freed as soon as they are read.
struct ReadEvent
{
    EventFields fields;
    int line = 0;
    icalcomponent *component = nullptr;
    bool rulesParked = false;
};

// One calendar of the text: its component, holding its zones and the event
// components kept, and its events in the text's order.
struct ReadCalendar
{
    icalcomponent *calendar = nullptr;
    QList<ReadEvent> events;
};

// Everything of one UID: the series or single event and its changed
// occurrences, and the line the first of them starts on.
struct ComponentGroup
{
    const ReadEvent *master = nullptr;
    QList<const ReadEvent *> overrides;
    int line = 0;

    // The occurrence a changed one takes the place of: the instant it names,
    // whatever zone or form it is written in; of an all-day series, the day
    // it is written on (calendar services write midnight in UTC).
    CalendarDate original(const ReadEvent &changed, const TimeReader &times) const;
    // Changed occurrences that change all later ones too, by their original
    // start.
    QMap<CalendarDate, const ReadEvent *> changesFromThen(const TimeReader &times) const;
};

// The calendars of a text, parsed a component at a time: each event is read
// as soon as libical has it, and only those of series are kept, so that the
// events of a large file never all live at once as libical's components.
// Events, zones and the like written without a calendar around them (a
// single event sent by mail) are read as one calendar of their own; events
// inside other top-level components are not read. A calendar takes its
// zones once its events are read: those whose rules cannot be read through
// in bounded time are left out, the others read from the earliest year its
// events or `first` name (ZoneDefinitionCheck). A stopped `budget` ends the
// parse early, with part of the calendars, and the zones' check with part
// of their zones.
class ParsedCalendars
{
public:
    // `components` bounds how many events the text holds.
    ParsedCalendars(QByteArrayView text, qsizetype components, const CalendarDate &first,
                    const ExpansionBudget &budget);
    ParsedCalendars(const ParsedCalendars &) = delete;
    ParsedCalendars &operator=(const ParsedCalendars &) = delete;

    // Any calendar, or component of one, was begun.
    bool holdsCalendarData() const { return m_holdsCalendarData; }
    const QList<ReadCalendar> &calendars() const { return m_calendars; }
    // Events begun that the text never ends, by line.
    const QList<int> &unfinishedEvents() const { return m_unfinishedEvents; }
    // Lines that could not be given to libical, left out (ICalendarLineReader).
    const QList<int> &droppedLines() const { return m_droppedLines; }
    // Lines whose dates past the most one text lists were left out.
    const QList<int> &datesLeftOutLines() const { return m_datesLeftOutLines; }
    // The names of the zones left out for the work reading them through takes.
    const QStringList &costlyZones() const { return m_costlyZones; }

private:
    void takeInner(OwnedComponent component, int line);
    void takeTopLevel(OwnedComponent top, int line);
    void takeBare(OwnedComponent component, int line);
    void takeUnfinished(icalcomponent_kind kind, int line);
    // The event read; `component` is left holding the component where it
    // is needed later, and freed otherwise.
    static ReadEvent readEvent(OwnedComponent &component, int line);
    icalcomponent *bareCalendar();
    // The zones among `kept` that may be read through for `events` go into
    // `calendar`; the others are freed.
    void addZones(icalcomponent *calendar, std::vector<OwnedComponent> &kept, const QList<ReadEvent> &events);

    std::vector<OwnedComponent> m_topLevel;
    QList<ReadCalendar> m_calendars;
    // Of the top-level component being parsed.
    QList<ReadEvent> m_pendingEvents;
    std::vector<OwnedComponent> m_pendingKept;
    // The calendar of the components written without one, made at the
    // first, and its zones until its events are all read.
    OwnedComponent m_bare;
    QList<ReadEvent> m_bareEvents;
    std::vector<OwnedComponent> m_bareZones;
    QList<int> m_unfinishedEvents;
    QList<int> m_droppedLines;
    QList<int> m_datesLeftOutLines;
    QStringList m_costlyZones;
    int m_firstYear;
    const ExpansionBudget &m_budget;
    ZoneDefinitionCheck m_zones;
    bool m_holdsCalendarData = false;
};
