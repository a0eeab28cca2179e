#include "document/DocumentError.h"

#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QFileInfo>

namespace {

QString textKeyBase(DocumentErrorCode code)
{
    switch (code) {
    case DocumentErrorCode::PreviousGeneration:
        return QStringLiteral("OpenClassicFileError");
    case DocumentErrorCode::ReplacingExistingFile:
        return QStringLiteral("ReplacingExistingFileError");
    case DocumentErrorCode::SavingAsSameDocument:
        return QStringLiteral("SavingAsSameDocument");
    case DocumentErrorCode::DocumentPackageCreation:
        return QStringLiteral("DocumentPackageCreationError");
    case DocumentErrorCode::ExportAsWrite:
        return QStringLiteral("ExportAsWriteError");
    case DocumentErrorCode::DocumentRead:
        return QStringLiteral("DocumentReadError");
    case DocumentErrorCode::DocumentWrite:
        return QStringLiteral("DocumentWriteError");
    case DocumentErrorCode::DocumentSettingsWrite:
        return QStringLiteral("DocumentSettingsWriteError");
    case DocumentErrorCode::EventFileUnreadable:
        return QStringLiteral("EventFileUnreadableError");
    case DocumentErrorCode::EventFileTooLarge:
        return QStringLiteral("EventFileTooLargeError");
    case DocumentErrorCode::EventFileWrite:
        return QStringLiteral("EventFileWriteError");
    case DocumentErrorCode::NoCalendarData:
        return QStringLiteral("NoCalendarDataError");
    case DocumentErrorCode::ImportOutOfMemory:
        return QStringLiteral("ImportOutOfMemoryError");
    case DocumentErrorCode::EventFileDamaged:
        return QStringLiteral("EventFileDamagedError");
    }
    return {};
}

QString text(const QString &key, const QString &name)
{
    return stringWithFormat(ovString(key), {name});
}

} // namespace

DocumentError DocumentError::make(DocumentErrorCode code, const QString &path, const QString &detail)
{
    const QString base = textKeyBase(code);
    // Texts name the document as the user sees it in the file browser.
    const QString name = QFileInfo(path).fileName();
    return DocumentError{OVErrorDomain,
                         code,
                         text(base + QStringLiteral("Description"), name),
                         text(base + QStringLiteral("Reason"), name),
                         text(base + QStringLiteral("Recovery"), name),
                         path,
                         detail};
}

void DocumentError::present() const
{
    qCWarning(documentLog, "DocumentError::present: %s %d %s: %s (%s)", qPrintable(domain), int(code),
              qPrintable(filePath), qPrintable(localizedFailureReason), qPrintable(detail));
    AlertRequest alert;
    alert.messageText = localizedDescription;
    QStringList informative{localizedFailureReason, localizedRecoverySuggestion};
    if (!detail.isEmpty())
        informative.append(detail);
    alert.informativeText = informative.join(QStringLiteral("\n\n"));
    alert.style = AlertStyle::Warning;
    alert.buttons = {ovString(QStringLiteral("OK"))};
    Prompter::current().runAlert(alert);
}
