#include "ImportSources.h"

#include "ImportEventsArguments.h"

#include "exchange/eventfile/EventFileImportController.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportReport.h"

namespace {

ImportReport importTextFile(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    return hub.eventFileImportController().importFromTextFile(
        arguments.sourceValue, arguments.tabSeparated ? EventFileFormat::TabSeparated : EventFileFormat::CommaSeparated);
}

} // namespace

const QList<ImportSource> &importSources()
{
    static const QList<ImportSource> sources{
        {QStringLiteral("--text"), QStringLiteral("FILE"),
         QStringLiteral("an event text file in the form --format names (tab-separated unless given);\n"
                        "    its rows carry no identifiers, so --update changes nothing"),
         &importTextFile},
    };
    return sources;
}
