#include "document/DocumentLifecycle.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/DocumentDataUpgrade.h"
#include "document/DocumentPackage.h"
#include "document/DocumentVersionCheck.h"
#include "document/PackageEntries.h"
#include "document/UnusedPictures.h"
#include "elements/items/ItemConstants.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/files/FolderHandle.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/prompt/Prompter.h"
#include "platform/settings/UserSettings.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QDir>
#include <QFileInfo>

namespace {

int countOf(const ManagedObjectContext &context, const QString &entityName, int limit)
{
    FetchRequest request;
    request.entityName = entityName;
    request.fetchLimit = limit;
    return int(context.executeFetchRequest(request).size());
}

// Layouts read from the store could not ask their document yet; one that
// opens on today's page turns to it now.
void showTodaysPagesWhenAsked(CalendarDocument &document, Calendar &calendar)
{
    if (!document.documentOpenCurrDateBehavior())
        return;
    for (ManagedObject *object : calendar.layouts())
        if (auto *layout = dynamic_cast<CalendarLayout *>(object))
            layout->goToPageForToday();
}

} // namespace

std::unique_ptr<CalendarDocument> DocumentLifecycle::makeUntitledDocument()
{
    auto document = std::make_unique<CalendarDocument>();
    document->makeNewCalendar();
    document->managedObjectContext()->processPendingChanges();
    return document;
}

DocumentOpenResult DocumentLifecycle::open(const QString &path)
{
    // A package named by a link opens as the package it leads to, under
    // that package's own name and path: what is saved is what the window names.
    const QString named = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString resolved = QFileInfo(named).canonicalFilePath();
    const QString packagePath = resolved.isEmpty() ? named : resolved;
    // Held open from here on: what the package holds is read through it, and
    // written through it by every save.
    FolderHandle::Opened opened = FolderHandle::open(packagePath);
    if (std::holds_alternative<QString>(opened))
        return {nullptr, DocumentError::make(DocumentErrorCode::DocumentRead, packagePath,
                                             QStringLiteral("not a document package"))};
    std::shared_ptr<const FolderHandle> package = std::get<std::shared_ptr<const FolderHandle>>(std::move(opened));
    if (const std::optional<QString> damage = PackageEntries::damage(*package))
        return {nullptr, DocumentError::make(DocumentErrorCode::DocumentRead, packagePath, *damage)};
    QString reason;
    const std::optional<QVariantMap> settings = DocumentSettings::readFile(*package, &reason);
    if (!settings)
        return {nullptr, DocumentError::make(DocumentErrorCode::DocumentRead, packagePath,
                                             DocumentSettingsFileName + QStringLiteral(": ") + reason)};
    if (!DocumentVersionCheck::confirmDocumentVersion(*settings, packagePath))
        return {};

    auto document = std::make_unique<CalendarDocument>();
    // The settings come first: the calendar reads its saved event map from them.
    document->settings().setValues(*settings);
    if (std::optional<DocumentError> error = DocumentPackage::readStore(*document, *package, packagePath))
        return {nullptr, error};
    Calendar *calendar = document->calendar();
    if (!calendar)
        return {nullptr, DocumentError::make(DocumentErrorCode::DocumentRead, packagePath,
                                             QStringLiteral("the store holds no calendar"))};
    document->setPackage(packagePath, std::move(package));
    document->pictures().loadFromPackage();

    OVManagedObjectContext *context = document->managedObjectContext();
    if (DocumentDataUpgrade::updateDataForNewVersion(*context, document->settings(), displayName(*document))) {
        context->processPendingChanges();
        document->changeCount().updateChangeCount(DocumentChangeCount::Change::Done);
    }
    // Opening writes nothing: those pictures go with the next save.
    UnusedPictures::noteUnclaimed(*context, document->pictures());
    {
        const UndoRegistrationPause pause(context);
        showTodaysPagesWhenAsked(*document, *calendar);
    }
    context->processPendingChanges();
    document->undoManager()->removeAllActions();
    // Each event read told of the calendar's events. Nothing has drawn them
    // yet: the elements would only make again what the window's first paint
    // makes.
    NotificationQueue::defaultQueue().dequeueMatching(Notification(CalendarEventsChangedNotification, calendar),
                                                      NotificationQueue::CoalesceOnSender);
    return {std::move(document), std::nullopt};
}

void DocumentLifecycle::close(CalendarDocument &document)
{
    // Closing writes nothing into the package: pictures nothing uses go
    // with the next save (UnusedPictures).
    UserSettings::standard().setDouble(document.settings().eventTableWidth(), LastClosedDocumentEventTableWidth);
}

DocumentOpenResult DocumentLifecycle::revertDocumentToSaved(CalendarDocument &document)
{
    if (document.packagePath().isEmpty())
        return {};
    AlertRequest alert;
    alert.messageText = stringWithFormat(ovString(QStringLiteral("RevertAlertTitle")), {displayName(document)});
    alert.informativeText = ovString(QStringLiteral("RevertAlertMsg"));
    alert.buttons = {ovString(QStringLiteral("Revert")), ovString(QStringLiteral("Cancel"))};
    if (Prompter::current().runAlert(alert) != AlertAnswer::First)
        return {};
    return open(document.packagePath());
}

bool DocumentLifecycle::isBlank(CalendarDocument &document)
{
    const ManagedObjectContext &context = *document.managedObjectContext();
    return countOf(context, CalendarEventEntity, 1) == 0 && countOf(context, QStringLiteral("CalendarLayout"), 2) <= 1
        && countOf(context, DisplayItemEntity, 1) == 0;
}

bool DocumentLifecycle::isNewBlankUnedited(CalendarDocument &document)
{
    return document.packagePath().isEmpty() && !document.isDocumentEdited() && isBlank(document);
}

QString DocumentLifecycle::displayName(const CalendarDocument &document)
{
    const QString packagePath = document.packagePath();
    return packagePath.isEmpty() ? ovString(QStringLiteral("UntitledDocumentName"))
                                 : QFileInfo(packagePath).completeBaseName();
}
