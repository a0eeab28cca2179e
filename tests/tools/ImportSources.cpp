#include "ImportSources.h"

#include "ImportEventsArguments.h"

#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportReport.h"

const QList<ImportSource> &importSources()
{
    static const QList<ImportSource> sources{};
    return sources;
}
