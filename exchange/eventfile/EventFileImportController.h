#pragma once

#include "exchange/ExchangeSequence.h"
#include "exchange/calendars/ImportedEventsRun.h"
#include "exchange/eventfile/EventFileFormat.h"
#include "exchange/import/ImportReport.h"

#include <QString>

class ImportControllers;

// Imports an event text file into the hub's target document: every valid
// row whose dates the calendar can take becomes an event, all of them one
// undo step, selected when the import ends; the user is told what was left
// out. The file is read off the main thread under the hub's status panel,
// then the events are made a chunk at a time; the panel's Cancel stops
// either, keeping what was made.
class EventFileImportController : public ImportSequence
{
public:
    explicit EventFileImportController(ImportControllers &hub);

    bool isInImportSequence() const override { return m_inImportSequence; }
    // The status panel's Cancel: the import stops within moments, the panel
    // saying so meanwhile.
    void importCancel() override { m_run.cancel(); }

    // The hub's command: an open panel asks for the file and its form, then
    // the file is imported. The hub's import ends with it in any case.
    void importEvents();
    // Reads the file at `path` in `format` into the target document. A file
    // that cannot be read or is larger than EventFileReading::LargestFile is
    // refused with an error, nothing changed.
    ImportReport importFromTextFile(const QString &path, EventFileFormat format);

private:
    ImportControllers &m_hub;
    ImportedEventsRun m_run;
    bool m_inImportSequence = false;
};
