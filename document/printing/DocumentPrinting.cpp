/*
 * Leads the user through printing and page setup for the calendar's current layout and turns what
 * happens into an outcome. printDocument gathers the page options and a configured QPrinter, then
 * hands over to printOperationWithSettings, which works out the pages, runs them and reports
 * failures. Both paths read the page set-up through printInfo, so a change made by runPageLayout
 * through setPrintInfo reaches the next print. The page range lives in m_range and is shared by
 * the options sheet and the run.
 */
#include "document/printing/DocumentPrinting.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentLogging.h"
#include "document/printing/LayoutPaperMatch.h"
#include "document/printing/PrintRun.h"
#include "document/printing/PrintStrideExample.h"
#include "document/printing/PrintingConstants.h"
#include "model/Calendar.h"
#include "platform/print/PrintPanels.h"
#include "platform/prompt/FilePanelFolders.h"
#include "platform/prompt/Prompter.h"

#include <QDir>
#include <QPrinter>

// The range gets a function instead of a layout pointer, so it finds whichever layout is current
// when it asks, even after the user has switched.
DocumentPrinting::DocumentPrinting(CalendarDocument &document)
    : m_document(document)
    , m_range([this] { return currentLayout(); })
{
}

CalendarLayout *DocumentPrinting::currentLayout() const
{
    const Calendar *calendar = m_document.calendar();
    // The cast gives null for a layout of another type too, so callers need only one check for a
    // missing calendar, a missing layout and an unsuitable one.
    return calendar ? dynamic_cast<CalendarLayout *>(calendar->currentLayout()) : nullptr;
}

PrintInfo DocumentPrinting::printInfo() const
{
    const CalendarLayout *layout = currentLayout();
    return layout ? layout->effectivePrintInfo() : m_document.printInfo();
}

void DocumentPrinting::setPrintInfo(const PrintInfo &printInfo)
{
    // The document stores it even when there is no layout, since printInfo falls back to the
    // document's copy then.
    m_document.setPrintInfo(printInfo);
    if (CalendarLayout *layout = currentLayout()) {
        layout->setPrintInfo(printInfo);
        layout->needsDisplay();
    }
    Q_EMIT pageViewNeedsDisplay();
}

void DocumentPrinting::nameOutputAfterDocument(QPrinter &printer, const FilePanelRequest &pdfFolder) const
{
    // The print panel names a PDF after the print job, its extension left out.
    const QString name = DocumentLifecycle::displayName(m_document);
    printer.setDocName(name + u'.' + OrvanePackageExtension);
    // Printing to a PDF already (there is no printer): in the folder PDFs
    // went to last, else the document's, rather than where the program was
    // started.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(QDir(FilePanelFolders::startFolder(pdfFolder)).filePath(name + u'.' + PdfExtension));
}

DocumentPrinting::Outcome DocumentPrinting::printDocument(QWidget *window)
{
    PrintPanels &panels = PrintPanels::current();
    // Loaded before the sheet opens, because the sheet starts from the range's options.
    m_range.loadPrintSettings();
    const std::optional<PrintOptions> options =
        panels.runPrintOptions({m_range.options(), m_range.printPageRangeIntervalNames(), window});
    // Leaves before setOptions and savePrintSettings, so the saved settings stay as they were.
    if (!options)
        return Outcome::Cancelled;
    m_range.setOptions(*options);

    const PrintInfo info = printInfo();
    QPrinter printer(QPrinter::HighResolution);
    // QPrinter takes an empty name as a request for PDF output, so the name is set only when there
    // is one. Otherwise the default printer stays.
    if (!info.printerName().isEmpty())
        printer.setPrinterName(info.printerName());
    printer.setPageLayout(info.pageLayout());
    const FilePanelRequest pdfFolder{.allowedFileTypes = {PdfExtension}, .window = window};
    // Has to follow setPrinterName, which can change the output format that decides whether a file
    // name is set.
    nameOutputAfterDocument(printer, pdfFolder);
    const bool chosen = panels.runPrintPanel(printer, window);
    // Remembered under the same request that supplied the start folder, so the next PDF is offered
    // where this one went.
    if (chosen)
        FilePanelFolders::remember(pdfFolder, printer.outputFileName());
    const Outcome outcome = chosen ? printOperationWithSettings(printer, window) : Outcome::Cancelled;
    // Saved after a cancelled print panel or a failed run too: the options sheet was accepted by
    // then, and its choices are kept for next time.
    m_range.savePrintSettings();
    return outcome;
}

DocumentPrinting::Outcome DocumentPrinting::printOperationWithSettings(QPrinter &printer, QWidget *window)
{
    CalendarLayout *layout = currentLayout();
    if (!layout)
        return Outcome::Failed;
    // The run prints on the paper the print panel chose, at the page set-up's scale.
    const PrintInfo runInfo(printer.pageLayout(), printer.printerName(), printInfo().scaling());
    const QList<int> pages = PrintPagination::printableIntervals(m_range.printRangeStart(), m_range.printRangeEnd(),
                                                                 layout->printStride(), layout->layoutPageCount());
    Q_EMIT overlayStatusChanged(ovString(OverlayStatusPrinting));
    const PrintRun::Result result = PrintRun(*layout, runInfo, pages).print(printer);
    // Cleared before the result is examined, so the printing status is gone by the time a failure
    // alert opens.
    Q_EMIT overlayStatusChanged(QString());
    switch (result) {
    case PrintRun::Result::Printed:
        return Outcome::Printed;
    case PrintRun::Result::NoRoomOnPaper:
        reportFailure(PrintNoRoomOnPaperMsg, window);
        break;
    case PrintRun::Result::PrinterFailed:
        // The output file name is empty when printing to a real printer, so the log names the file
        // if there is one and the printer otherwise.
        qCWarning(documentLog, "DocumentPrinting::printOperationWithSettings: the printer \"%s\" failed",
                  qPrintable(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
        reportFailure(PrintFailedMsg, window);
        break;
    }
    // Both failure cases end here after their alert. A result added to PrintRun without a case of
    // its own would also count as failed, but with no alert.
    return Outcome::Failed;
}

void DocumentPrinting::reportFailure(const QString &messageKey, QWidget *window) const
{
    AlertRequest alert;
    alert.messageText = ovString(PrintFailedTitle);
    alert.informativeText = ovString(messageKey);
    alert.style = AlertStyle::Critical;
    alert.window = window;
    Prompter::current().runAlert(alert);
}

bool DocumentPrinting::runPageLayout(QWidget *window)
{
    CalendarLayout *layout = currentLayout();
    if (!layout)
        return false;
    PageSetupRequest request;
    request.printInfo = printInfo();
    request.printStride = layout->printStride();
    request.strideDescription = printStrideDescription(layout->layoutInterval());
    // Handed over as a function so that the panel can ask for the text of any stride, not just the
    // one stored now.
    request.strideExample = [this](int stride) { return buildPrintStrideExampleForStride(stride); };
    request.window = window;
    const std::optional<PageSetupAnswer> answer = PrintPanels::current().runPageSetup(request);
    if (!answer)
        return false;
    // A stride is at least 1: an answer of 0 or -2 is stored as 1.
    layout->setPrintStride(std::max(answer->printStride, 1));
    setPrintInfo(answer->printInfo);
    LayoutPaperMatch::syncronizeSizeToNewPrintInfo(*layout, answer->printInfo, window);
    // OK in the panel is what counts: the result stays true when the user then declines to resize
    // the layout.
    return true;
}

QString DocumentPrinting::buildPrintStrideExampleForStride(int stride) const
{
    const CalendarLayout *layout = currentLayout();
    const Calendar *calendar = m_document.calendar();
    // The leading :: calls the free function of the same name, which the member would otherwise
    // hide. Without a layout or calendar the text is empty.
    return layout && calendar ? ::buildPrintStrideExampleForStride(*calendar, layout->layoutInterval(), stride)
                              : QString();
}
