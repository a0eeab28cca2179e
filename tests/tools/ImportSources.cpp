#include "ImportSources.h"

#include "ImportEventsArguments.h"

#include "exchange/eventfile/EventFileImportController.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportReport.h"
#include "exchange/legacy/ImportOV4Controller.h"
#include "platform/files/RunTemporaryFolder.h"
#include "platform/files/UserPictureLibrary.h"
#include "platform/strings/LocalizedString.h"

#include <QDir>

namespace {

ImportReport importTextFile(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    return hub.eventFileImportController().importFromTextFile(
        arguments.sourceValue, arguments.tabSeparated ? EventFileFormat::TabSeparated : EventFileFormat::CommaSeparated);
}

// Where the new folder of a document's pictures goes: the folder asked for,
// else where the program's answer to the library question puts it.
QString pictureBase(const ImportEventsArguments &arguments)
{
    if (!arguments.picturesFolder.isEmpty())
        return QDir().mkpath(arguments.picturesFolder) ? arguments.picturesFolder : QString();
    return arguments.noLibrary ? RunTemporaryFolder::tempPicturePath(CreateIfMissing::Yes)
                               : userOrvanePicturesPath(CreateIfMissing::Yes);
}

ImportReport importPreviousVersionDocument(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    ImportReport report;
    if (!hub.importTargetDocument())
        return report;
    ImportOV4Controller importer(hub);
    const OV4ImportReport old =
        importer.importOV4FileIntoFolder(arguments.sourceValue, pictureBase(arguments), !arguments.noLibrary);
    if (!old.opened) {
        DocumentError refusal;
        refusal.filePath = arguments.sourceValue;
        refusal.localizedFailureReason = ovString(QStringLiteral("NotAPreviousVersionDocument"));
        report.refusal = refusal;
        return report;
    }
    report.created = int(old.events.size() + old.notes.size());
    report.invalidLines = old.failedEventNumbers;
    report.outside = old.outside;
    report.cancelled = old.cancelled;
    return report;
}

} // namespace

const QList<ImportSource> &importSources()
{
    static const QList<ImportSource> sources{
        {QStringLiteral("--text"), QStringLiteral("FILE"),
         QStringLiteral("an event text file in the form --format names (tab-separated unless given);\n"
                        "    its rows carry no identifiers, so --update changes nothing"),
         &importTextFile},
        {QStringLiteral("--ov4"), QStringLiteral("FILE"),
         QStringLiteral("a calendar document of the previous version: its events, floating texts (as notes on\n"
                        "    the current page) and pictures; \"invalid\" counts its events without a date,\n"
                        "    \"created\" its events and notes"),
         &importPreviousVersionDocument, true},
    };
    return sources;
}
