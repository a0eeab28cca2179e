#pragma once

#include "document/DocumentError.h"
#include "exchange/ExchangeSequence.h"
#include "exchange/eventfile/EventFileFormat.h"
#include "exchange/import/ImportReport.h"

#include <QByteArray>
#include <QString>

#include <variant>

class Calendar;
class EventImportSession;
class EventFileRowParser;
class EventFileScanner;
class ImportControllers;
struct EventFileRow;

// Imports an event text file into the hub's target document: every valid
// row whose dates the calendar can take becomes an event, all of them one
// undo step, selected when the import ends; the user is told what was left
// out. It drives the hub's status panel, whose Cancel stops it between rows,
// keeping what it made.
class EventFileImportController : public ImportSequence
{
public:
    // Files are read whole; none this large holds events.
    static constexpr qint64 LargestFile = 64 * 1024 * 1024;

    explicit EventFileImportController(ImportControllers &hub);

    bool isInImportSequence() const override { return m_inImportSequence; }
    // The status panel's Cancel: the import stops at its next look at the
    // panel, which goes away now.
    void importCancel() override;

    // The hub's command: an open panel asks for the file and its form, then
    // the file is imported. The hub's import ends with it in any case.
    void importEvents();
    // Reads the file at `path` in `format` into the target document. A file
    // that cannot be read or is larger than LargestFile is refused with an
    // error, nothing changed.
    ImportReport importFromTextFile(const QString &path, EventFileFormat format);
    // The bytes of an event text file, or why it cannot be read (no file, a
    // folder, larger than LargestFile).
    static std::variant<QByteArray, DocumentError> readFile(const QString &path);

private:
    void importRows(EventFileScanner &scanner, const EventFileRowParser &parser, EventImportSession &session,
                    const Calendar &calendar, ImportReport &report);
    static void makeEvent(const EventFileRow &row, EventImportSession &session, ImportReport &report);

    ImportControllers &m_hub;
    bool m_inImportSequence = false;
    bool m_importing = false;
    bool m_cancelImport = false;
};
