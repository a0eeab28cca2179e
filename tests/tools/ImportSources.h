#pragma once

#include <QList>
#include <QString>

struct ImportEventsArguments;
struct ImportReport;
class ImportControllers;

// A kind of source the import tool reads, named by its option: each runs the
// program's own importer of that source on the hub of the target document.
struct ImportSource
{
    QString option;
    QString valueName;
    // For the usage: what the source is and which shared options apply.
    QString description;
    ImportReport (*run)(ImportControllers &hub, const ImportEventsArguments &arguments);
    // Whether --pictures and --no-library apply.
    bool takesPictures = false;
    // Whether the option may be given again for more files of the source.
    bool repeatable = false;
    // Whether the value is a server account's address.
    bool server = false;
};

const QList<ImportSource> &importSources();
