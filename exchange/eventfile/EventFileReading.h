#pragma once

#include "document/DocumentError.h"
#include "exchange/calendars/ImportedEvent.h"
#include "exchange/eventfile/EventFileFormat.h"
#include "exchange/import/ImportRange.h"
#include "exchange/import/ImportReport.h"

#include <QLocale>

#include <atomic>
#include <optional>
#include <variant>

// What an event text file gives an import: the events of its valid rows
// whose dates the calendar takes, in the file's order, as many as one import
// adds (ImportAllowance), and what became of the other rows; `report` says
// all but what was made.
struct EventFileRecords
{
    QList<ImportedEvent> events;
    ImportReport report;
};

// Reads an event text file for an import, on any thread: the file (without
// waiting on it), its text, the patterns its header names, its rows. Rows
// past the cut of what one import adds are left out unread. Cancel (`stop`)
// is looked at between rows.
class EventFileReading
{
public:
    // Files are read whole; none this large holds events.
    static constexpr qint64 LargestFile = 64 * 1024 * 1024;

    // What the reading needs of the user and the calendar, taken on the main
    // thread.
    struct Reader
    {
        QLocale locale;
        CalendarDate today;
        ImportRange range;
        qint64 mostAdded = 0;
    };

    // Why a file cannot be read, as far as its name tells without reading it
    // (no file, a folder, larger than LargestFile).
    static std::optional<DocumentError> refusalOf(const QString &path);
    // The bytes of an event text file, or why it cannot be read.
    static std::variant<QByteArray, DocumentError> readFile(const QString &path, const std::atomic_bool *stop = nullptr);
    // Stopped, what was read so far.
    static std::variant<EventFileRecords, DocumentError> read(const QString &path, EventFileFormat format,
                                                              const Reader &reader, const std::atomic_bool &stop);
    // The same for the text of a file.
    static EventFileRecords readText(const QString &text, EventFileFormat format, const Reader &reader,
                                     const std::atomic_bool &stop);
};
