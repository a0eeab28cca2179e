#include "document/DocumentSaving.h"

#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "model/OVManagedObjectContext.h"
#include "platform/prompt/Prompter.h"

#include <QFileInfo>

bool DocumentSaving::saveDocument(CalendarDocument &document)
{
    // A title still being typed is part of what the user saves.
    document.endTextEditing();
    OVManagedObjectContext *context = document.managedObjectContext();
    context->processPendingChanges();
    if (document.packagePath().isEmpty())
        return saveAsPackage(document);
    // Nothing of the store changed: what the user set in the window (its
    // place, the list's width, the columns) is saved all the same.
    const bool storeChanged = context->hasChanges() || document.isDocumentEdited();
    const std::optional<DocumentError> error =
        storeChanged ? DocumentPackage::save(document) : DocumentPackage::saveSettingsOnly(document);
    if (error)
        error->present();
    return !error;
}

bool DocumentSaving::saveDocumentAs(CalendarDocument &document)
{
    document.endTextEditing();
    return saveAsPackage(document);
}

bool DocumentSaving::saveAsPackage(CalendarDocument &document)
{
    FilePanelRequest request;
    request.allowedFileTypes = {OrvanePackageExtension};
    request.fileName = DocumentLifecycle::displayName(document);
    request.savesPackage = true;
    // A saved document's copy goes beside it unless the user looks elsewhere.
    if (!document.packagePath().isEmpty())
        request.directory = QFileInfo(document.packagePath()).absolutePath();
    const std::optional<QString> chosen = Prompter::current().runSavePanel(request);
    if (!chosen)
        return false;
    const std::optional<DocumentError> error = DocumentPackage::saveAs(document, *chosen);
    if (error)
        error->present();
    return !error;
}
