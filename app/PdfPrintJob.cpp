#include "app/PdfPrintJob.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/printing/PrintPagination.h"
#include "document/printing/PrintRun.h"

namespace {

// As fine as the Print command draws what is drawn as pixels.
constexpr int PdfDotsPerInch = 300;

} // namespace

PdfPrintJob::PdfPrintJob(const QString &path)
    : m_path(path)
    , m_writer(path)
{
    m_writer.setResolution(PdfDotsPerInch);
    m_writer.setCreator(QStringLiteral("Orvane"));
}

PdfPrintJob::~PdfPrintJob()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PdfPrintJob::print(CalendarDocument &document)
{
    CalendarLayout *layout = document.currentLayout();
    if (!layout || m_failed)
        return false;
    const PrintInfo info = layout->effectivePrintInfo();
    m_writer.setPageLayout(info.pageLayout());
    if (!m_painter.isActive() && !m_painter.begin(&m_writer)) {
        m_failed = true;
        return false;
    }
    const QList<int> pages = PrintPagination::printableIntervals(0, layout->layoutPageCount() - 1,
                                                                 layout->printStride(), layout->layoutPageCount());
    const PrintRun::FirstSheet first = m_printedAny ? PrintRun::FirstSheet::OnNewPage
                                                    : PrintRun::FirstSheet::OnCurrentPage;
    const PdfPhotoPassThrough::Current passingThrough(m_photos);
    const PrintRun::Result result = PrintRun(*layout, info, pages).printSheets(m_writer, m_painter, first);
    if (result == PrintRun::Result::PrinterFailed)
        m_failed = true;
    m_printedAny = m_printedAny || result == PrintRun::Result::Printed;
    return result == PrintRun::Result::Printed;
}

bool PdfPrintJob::finish()
{
    if (!m_painter.isActive())
        return false;
    const bool ended = m_painter.end();
    return ended && !m_failed && m_printedAny && m_photos.substituteFile(m_path);
}
