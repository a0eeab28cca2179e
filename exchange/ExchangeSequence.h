#pragma once

// An importer as its hub sees it: whether it is in its import sequence (from
// its file panel or sheet to the end of its import), and the status panel's
// Cancel, which the hub hands to the importer in sequence.
class ImportSequence
{
public:
    virtual ~ImportSequence() = default;
    virtual bool isInImportSequence() const = 0;
    virtual void importCancel() = 0;
};

// The same for an exporter, whose status panel button reads OK once its
// export is done.
class ExportSequence
{
public:
    virtual ~ExportSequence() = default;
    virtual bool isInExportingSequence() const = 0;
    virtual void exportOkCancel() = 0;
};
