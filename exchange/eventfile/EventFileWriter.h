#pragma once

#include "exchange/dates/LocaleDatePatterns.h"
#include "exchange/eventfile/EventFileFormat.h"
#include "platform/values/CalendarDate.h"

#include <QList>
#include <QString>
#include <QStringView>

class Calendar;
class Recurrence;

// Writes event text files: a description line, the two header lines with the
// date patterns, and one row per stored event or detached occurrence (never
// a generated occurrence: a series is its master's row with its rule and
// exception dates), every line ending in CR LF. A row holds the title, the
// all-day flag, the start and the end, and for a series its rule and
// exception dates, their dates in the all-day pattern.
class EventFileWriter
{
public:
    // What a file holds of an event, read from it once and in the order the
    // calendar keeps its events: a title is made from its styled text each
    // time it is asked for, and the rows' order would visit the events
    // scattered.
    struct ExportedEvent
    {
        CalendarDate start;
        QString title;
        CalendarDate end;
        bool allDay;
        // Null unless the event is a series.
        const Recurrence *rule;
    };

    EventFileWriter(EventFileFormat format, const EventDatePatterns &patterns);

    // The events a file holds, by start (then title).
    static QList<ExportedEvent> exportedEvents(const Calendar &calendar);

    QString header() const;
    // The event's row, added at the end of `text`.
    void appendRow(QString &text, const ExportedEvent &event) const;

private:
    // Backslashes doubled and quotes escaped with one; in quotes when it
    // holds a line break or a delimiter of either form, begins with "#"
    // (which would make the row a comment) or is empty.
    static void appendTitleField(QString &text, QStringView title);
    // A field after the end, with its delimiter; in the comma form in
    // quotes when it holds commas, or always.
    enum class Quoting {
        WhenItHoldsCommas,
        Always,
    };
    void appendOptionalField(QString &text, const QString &field, Quoting quoting) const;

    EventFileFormat m_format;
    EventDatePatterns m_patterns;
};
