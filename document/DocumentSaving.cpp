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
    OVManagedObjectContext *context = document.managedObjectContext();
    context->processPendingChanges();
    const bool untitled = document.packagePath().isEmpty();
    if (!untitled && !context->hasChanges() && !document.isDocumentEdited())
        return true;
    document.endTextEditing();
    if (untitled)
        return saveAsPackage(document);
    const std::optional<DocumentError> error = DocumentPackage::save(document);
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
