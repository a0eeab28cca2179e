#include "editing/window/DocumentCloseQuestion.h"

#include "document/CalendarDocument.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentSaving.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QWidget>

bool DocumentCloseQuestion::canCloseDocument(CalendarDocument &document, QWidget *window)
{
    if (!document.isDocumentEdited())
        return true;
    // Quitting asks window by window: the one asked about comes to the front,
    // so the user sees which document it is and its panels follow it.
    if (window) {
        window->raise();
        window->activateWindow();
    }
    AlertRequest alert;
    alert.messageText = stringWithFormat(ovString(QStringLiteral("SaveChangesQuestionTitle")),
                                         {DocumentLifecycle::displayName(document)});
    alert.informativeText = ovString(QStringLiteral("SaveChangesQuestionMsg"));
    alert.buttons = {ovString(QStringLiteral("Save")), ovString(QStringLiteral("DontSave")),
                     ovString(QStringLiteral("Cancel"))};
    alert.escapeButton = 2;
    alert.window = window;
    switch (Prompter::current().runAlert(alert)) {
    case AlertAnswer::First:
        return DocumentSaving::saveDocument(document);
    case AlertAnswer::Second:
        return true;
    case AlertAnswer::Third:
        break;
    }
    return false;
}
