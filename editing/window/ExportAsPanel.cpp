/*
 * Asks for a file name and writes the document's current page there as PDF or TIFF. The stored
 * last format decides the order of the panel's file types, the extension of the chosen path then
 * decides the format, and that format is stored for the next run. Text editing is ended before
 * anything else, so the page is not exported with a title still open in an editor.
 */
#include "editing/window/ExportAsPanel.h"

#include "document/CalendarDocument.h"
#include "document/DocumentLifecycle.h"
#include "document/printing/PageExport.h"
#include "document/printing/PrintingConstants.h"
#include "model/ModelConstants.h"
#include "platform/prompt/Prompter.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"

#include <QFileInfo>

namespace {

const QString TiffExtension = QStringLiteral("tif");
const QString LongTiffExtension = QStringLiteral("tiff");

PageExportFormat lastUsedFormat()
{
    // Any stored number other than that of Pdf reads as TIFF, so an unexpected setting still gives
    // a usable format.
    return UserSettings::standard().integerForKey(OVExportAsFormat) == qint64(PageExportFormat::Pdf)
        ? PageExportFormat::Pdf
        : PageExportFormat::Tiff;
}

// The extension decides; the panel adds the last used one to a bare name.
PageExportFormat formatOfPath(const QString &path)
{
    // Only the part after the last dot counts: "plan.v2.PDF" gives "PDF", which matches whatever
    // its case.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(PdfExtension, Qt::CaseInsensitive) == 0)
        return PageExportFormat::Pdf;
    if (suffix.compare(TiffExtension, Qt::CaseInsensitive) == 0
        || suffix.compare(LongTiffExtension, Qt::CaseInsensitive) == 0)
        return PageExportFormat::Tiff;
    return lastUsedFormat();
}

} // namespace

bool ExportAsPanel::exportDocumentAs(CalendarDocument &document, QWidget *window)
{
    document.endTextEditing();
    const PageExportFormat last = lastUsedFormat();
    FilePanelRequest request;
    request.title = ovString(QStringLiteral("ExportAsPanelTitle"));
    // The first type is the one a bare name gets.
    request.allowedFileTypes = last == PageExportFormat::Pdf ? QStringList{PdfExtension, TiffExtension, LongTiffExtension}
                                                             : QStringList{TiffExtension, LongTiffExtension, PdfExtension};
    request.fileName = DocumentLifecycle::displayName(document);
    request.window = window;
    const std::optional<QString> chosen = Prompter::current().runSavePanel(request);
    if (!chosen)
        return false;
    const PageExportFormat format = formatOfPath(*chosen);
    // Stored before writing, so the choice is kept even when the export fails; a cancelled panel
    // has returned by now and leaves it alone.
    UserSettings::standard().setInteger(qint64(format), OVExportAsFormat);
    const std::optional<DocumentError> error = PageExport::exportCurrentPage(document, *chosen, format);
    if (error)
        error->present();
    return !error;
}
