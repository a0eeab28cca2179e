#pragma once

#include "exchange/dates/DatePattern.h"

#include <QLocale>
#include <QString>

// The two patterns an event text file's dates follow: days of all-day
// events, and dates with times of timed ones.
struct EventDatePatterns
{
    DatePattern allDay;
    DatePattern timed;
};

// The user's short date pattern and short date-and-time pattern (QLocale's,
// in Qt's own pattern syntax) as the Unicode date patterns event text files
// name in their header.
class LocaleDatePatterns
{
public:
    // What a file without header lines is read with.
    static EventDatePatterns forReading(const QLocale &locale);
    // What the writer writes: the same with four-digit years, so a date
    // never depends on the century it is read in; numeric ISO patterns
    // instead when the locale's would not carry every date through a file
    // (a field missing, or a character that separates the file's fields).
    static EventDatePatterns forWriting(const QLocale &locale);
    // Numeric ISO 8601 dates, "yyyy-MM-dd" and "yyyy-MM-dd HH:mm".
    static EventDatePatterns fallback();

    // A pattern of Qt's syntax in the Unicode syntax: the same fields,
    // letters that Qt takes as they are quoted, zones and milliseconds left out.
    static QString unicodePattern(const QString &qtPattern);
};
