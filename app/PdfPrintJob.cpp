/*
 * Draws all documents with one painter on one PDF writer, so they become successive pages of a
 * single file. Each print call adds a document and remembers it; finish closes the file and then
 * has the photos put in. If that cannot be done, the remembered documents are printed afresh to
 * the same path.
 */
#include "app/PdfPrintJob.h"

#include "app/AppLog.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/printing/PrintPagination.h"
#include "document/printing/PrintRun.h"

#include <optional>

namespace {

// As fine as the Print command draws what is drawn as pixels.
constexpr int PdfDotsPerInch = 300;

} // namespace

PdfPrintJob::Output::Output(const QString &path)
    : writer(path)
{
    writer.setResolution(PdfDotsPerInch);
    writer.setCreator(QStringLiteral("Orvane"));
}

// Closes the painter when printing is given up before end(), while the writer it draws on still
// exists.
PdfPrintJob::Output::~Output()
{
    if (painter.isActive())
        painter.end();
}

bool PdfPrintJob::Output::print(CalendarDocument &document, PdfPhotoPassThrough *photos)
{
    CalendarLayout *layout = document.currentLayout();
    if (!layout || failed)
        return false;
    // The page layout is set before the painter begins or a new page is started, so that page gets
    // this document's paper.
    const PrintInfo info = layout->effectivePrintInfo();
    writer.setPageLayout(info.pageLayout());
    if (!painter.isActive() && !painter.begin(&writer)) {
        failed = true;
        return false;
    }
    const QList<int> pages = PrintPagination::printableIntervals(0, layout->layoutPageCount() - 1,
                                                                 layout->printStride(), layout->layoutPageCount());
    // Beginning the painter already opens a page, so the first printed sheet uses it; asking for a
    // new one would leave a blank page in front.
    const PrintRun::FirstSheet first = printedAny ? PrintRun::FirstSheet::OnNewPage
                                                  : PrintRun::FirstSheet::OnCurrentPage;
    // Lives until print returns and so spans printSheets; without photos it stays empty.
    std::optional<PdfPhotoPassThrough::Current> passingThrough;
    if (photos)
        passingThrough.emplace(*photos);
    const PrintRun::Result result = PrintRun(*layout, info, pages).printSheets(writer, painter, first);
    if (result == PrintRun::Result::PrinterFailed)
        failed = true;
    printedAny = printedAny || result == PrintRun::Result::Printed;
    return result == PrintRun::Result::Printed;
}

bool PdfPrintJob::Output::end()
{
    // The painter is ended before failed is looked at, so the file is closed after a failure too.
    // A file with no printed page counts as a failure.
    return painter.isActive() && painter.end() && !failed && printedAny;
}

PdfPrintJob::PdfPrintJob(const QString &path)
    : m_path(path)
    , m_output(path)
{
}

PdfPrintJob::~PdfPrintJob() = default;

bool PdfPrintJob::print(CalendarDocument &document)
{
    if (!m_output.print(document, &m_photos))
        return false;
    m_printed.append(&document);
    return true;
}

bool PdfPrintJob::finish()
{
    // The file has to be complete before the photos can be substituted in it.
    if (!m_output.end())
        return false;
    if (m_photos.substituteFile(m_path))
        return true;
    qCWarning(appLog, "PdfPrintJob::finish: the photos are printed as pixels");
    return printAgainWithPhotosAsPixels();
}

bool PdfPrintJob::printAgainWithPhotosAsPixels() const
{
    Output again(m_path);
    for (CalendarDocument *document : m_printed)
        if (!again.print(*document, nullptr))
            return false;
    return again.end();
}
