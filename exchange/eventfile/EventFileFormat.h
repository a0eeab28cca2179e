#pragma once

#include <QChar>
#include <QString>

// The two forms of event text files: one event a row, its fields separated by
// commas or by tabs. The numbers are the tags of the forms' pop-up.
enum class EventFileFormat {
    CommaSeparated = 0,
    TabSeparated = 1,
};

inline QChar fieldDelimiter(EventFileFormat format)
{
    return format == EventFileFormat::TabSeparated ? QChar(u'\t') : QChar(u',');
}

// The header lines that name the date patterns of a file's rows.
inline const QString AllDayDateFormatMarker = QStringLiteral("#ALLDAY_DATEFORMAT=");
inline const QString TimedDateFormatMarker = QStringLiteral("#TIMED_DATEFORMAT=");
