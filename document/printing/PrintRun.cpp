#include "document/printing/PrintRun.h"

#include "document/CalendarLayout.h"
#include "document/DocumentLogging.h"
#include "document/printing/LayoutPageDrawing.h"
#include "document/printing/PrintingState.h"
#include "graphics/PdfPhotoPassThrough.h"
#include "platform/text/PageResolution.h"

#include <QPainter>
#include <QPrinter>

#include <optional>

namespace {

// The detail of what a page draws as pixels (shadows, blurred layers): as
// fine as printed pictures show, with a sixteenth of the memory and time of
// a 1200 dpi run. What is drawn as lines, shapes and text stays vector.
constexpr int PrintDotsPerInch = 300;

} // namespace

PrintRun::PrintRun(CalendarLayout &layout, const PrintInfo &printInfo, const QList<int> &pages)
    : m_layout(layout)
    , m_printInfo(printInfo)
    , m_pagination(PrintPagination::inputFor(layout, printInfo, pages))
{
}

PrintRun::Result PrintRun::print(QPrinter &printer)
{
    if (!m_pagination.isPrintable())
        return Result::NoRoomOnPaper;
    printer.setResolution(PrintDotsPerInch);
    // Printed into a PDF file of colour pages, photos go in as their files.
    const bool toPdfFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.colorMode() == QPrinter::Color;
    if (!toPdfFile)
        return printOnce(printer, nullptr);
    PdfPhotoPassThrough photos;
    const Result result = printOnce(printer, &photos);
    if (result != Result::Printed || photos.substituteFile(printer.outputFileName()))
        return result;
    qCWarning(documentLog, "PrintRun::print: the photos are printed as pixels");
    return printOnce(printer, nullptr);
}

PrintRun::Result PrintRun::printOnce(QPrinter &printer, PdfPhotoPassThrough *photos)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return Result::PrinterFailed;
    Result result = Result::Printed;
    {
        std::optional<PdfPhotoPassThrough::Current> passingThrough;
        if (photos)
            passingThrough.emplace(*photos);
        result = printSheets(printer, painter, FirstSheet::OnCurrentPage);
    }
    if (!painter.end())
        return Result::PrinterFailed;
    if (result != Result::Printed)
        return result;
    return printer.printerState() == QPrinter::Error ? Result::PrinterFailed : Result::Printed;
}

PrintRun::Result PrintRun::printSheets(QPagedPaintDevice &device, QPainter &painter, FirstSheet first)
{
    if (!m_pagination.isPrintable())
        return Result::NoRoomOnPaper;
    PrintingState printing(m_layout, OutputPurpose::Printing);
    // Pictures keep every pixel, not a JPEG's approximation of them; photos,
    // JPEGs already, stay JPEG (PdfPictureDrawing).
    painter.setRenderHints(QPainter::Antialiasing | QPainter::LosslessImageRendering);
    const double dotsPerPoint = double(device.logicalDpiX()) / PagePointsPerInch;
    const double scale = m_printInfo.scaling() / 100 * m_pagination.shrink();
    const QSizeF printable = device.pageLayout().paintRect(QPageLayout::Point).size();
    const QSizeF printed = m_pagination.printSize() * scale;
    const QPointF centred((printable.width() - printed.width()) / 2, (printable.height() - printed.height()) / 2);
    for (int number = 1; number <= m_pagination.sheetCount(); ++number) {
        const bool newPage = number > 1 || first == FirstSheet::OnNewPage;
        if (newPage && !device.newPage())
            return Result::PrinterFailed;
        const PrintPagination::Sheet sheet = m_pagination.rectForPage(number);
        printing.showPage(sheet.layoutPage);
        painter.save();
        painter.scale(dotsPerPoint, dotsPerPoint);
        painter.translate(centred);
        painter.scale(scale, scale);
        painter.translate(-sheet.rect.topLeft());
        painter.setClipRect(sheet.rect);
        drawLayoutPage(m_layout, painter, sheet.rect, ElementDrawingCache::Output::Vector);
        painter.restore();
    }
    return Result::Printed;
}
