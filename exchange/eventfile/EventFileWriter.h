#pragma once

#include "exchange/dates/LocaleDatePatterns.h"
#include "exchange/eventfile/EventFileFormat.h"

#include <QList>
#include <QString>

class Calendar;
class Event;

// Writes event text files: a description line, the two header lines with the
// date patterns, and one row per stored event or detached occurrence (never
// a generated occurrence: a series is its master's row with its rule and
// exception dates), every line ending in CR LF. A row holds the title, the
// all-day flag, the start and the end, and for a series its rule and
// exception dates, their dates in the all-day pattern.
class EventFileWriter
{
public:
    EventFileWriter(EventFileFormat format, const EventDatePatterns &patterns);

    // The events a file holds, by start (then title).
    static QList<const Event *> exportedEvents(const Calendar &calendar);

    QString header() const;
    QString row(const Event &event) const;
    // Backslashes doubled and quotes escaped with one; in quotes when it
    // holds a line break or a delimiter of either form, begins with "#"
    // (which would make the row a comment) or is empty.
    static QString titleField(const QString &title);

private:
    // A field after the end, with its delimiter; in the comma form in
    // quotes when it holds commas, or always.
    enum class Quoting {
        WhenItHoldsCommas,
        Always,
    };
    QString optionalField(const QString &text, Quoting quoting) const;

    EventFileFormat m_format;
    EventDatePatterns m_patterns;
};
