#pragma once

#include "platform/values/CalendarDate.h"

#include <QList>
#include <QString>

#include <atomic>
#include <optional>

// One line of a previous-version event text file.
struct OV4EventTextRecord
{
    CalendarDate date;
    QString title;
    int line = 0;
};

struct OV4EventText
{
    QList<OV4EventTextRecord> events;
    // Lines that are not a date, a tab and a title (or hold a NUL), counted
    // from 1; reading goes on after them.
    QList<int> malformedLines;
};

// The event text of the previous version: one event per line, the date as
// M/d/yy, a tab, the title, then one or more CR or LF (the last line may
// lack them). A line with an empty title is passed over. A two-digit year
// is read as one of the hundred years from 80 before `today`'s year. A set
// `stop` ends the reading, with the lines read so far.
class OV4EventTextFile
{
public:
    static constexpr qint64 LargestFile = 64 * 1024 * 1024;
    // Lines read between two looks at `stop`.
    static constexpr int LinesBetweenStopChecks = 1024;

    static OV4EventText parse(const QString &text, const CalendarDate &today, const std::atomic_bool *stop = nullptr);
    // None when the file cannot be read or is too large.
    static std::optional<OV4EventText> read(const QString &path, const CalendarDate &today,
                                            const std::atomic_bool *stop = nullptr);
};
