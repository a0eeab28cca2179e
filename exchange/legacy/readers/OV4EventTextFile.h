#pragma once

#include "platform/values/CalendarDate.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// One line of an event text file of the previous version: a date and a title.
struct OV4EventTextRecord
{
    // Null when the line's date could not be read.
    CalendarDate date;
    QString title;
};

// Event text files of the previous version: one event a line, its date as
// "M/d/yy", a TAB, its title, and a line end (CR, LF or both). The text is
// decoded as the event text files of this version are. Only lines with
// their line end are read, and a line without a TAB ends the reading: the
// lines before it stay. A two-digit year falls into the hundred years that
// begin 80 years before `today`.
class OV4EventTextFile
{
public:
    static QList<OV4EventTextRecord> parse(QByteArrayView bytes, const CalendarDate &today);
};
