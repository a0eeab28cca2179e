#pragma once

#include "exchange/ExchangeSequence.h"
#include "exchange/eventfile/EventFileFormat.h"

#include <QString>

class ExportControllers;

// Exports the events of the page view's document as an event text file,
// under the hub's status panel. The file is written whole or not at all: a
// cancelled or failed export leaves no part of a file behind and a file that
// was there unchanged.
class EventFileExportController : public ExportSequence
{
public:
    enum class Outcome {
        Written,
        // The calendar has no events: no file is made.
        NothingToWrite,
        Cancelled,
        // Told to the user as an error.
        Failed,
    };

    explicit EventFileExportController(ExportControllers &hub);

    bool isInExportingSequence() const override { return m_inExportingSequence; }
    // The status panel's button: a running export stops before its next row.
    void exportOkCancel() override;

    // The hub's command: a save panel asks for the file and its form (the
    // name as chosen, with ".txt" only when it has no extension), then the
    // file is written. With no events the user is told so and asked nothing.
    void exportEvents();
    // UTF-8 with a byte-order mark, whatever the titles hold.
    Outcome exportToTextFile(const QString &path, EventFileFormat format);

private:
    ExportControllers &m_hub;
    bool m_inExportingSequence = false;
    bool m_exporting = false;
    bool m_cancelExport = false;
};
