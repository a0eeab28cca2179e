#pragma once

#include "document/printing/PrintPagination.h"
#include "platform/print/PrintInfo.h"

class CalendarLayout;
class PdfPhotoPassThrough;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

// One print run of a layout's pages on a printer. For its length the
// layout is at actual size and in its printing state, and the page the user
// was on comes back after it (see PrintingState). Each sheet is centred in
// the part of the paper the printer prints on, at the print info's scale.
class PrintRun
{
public:
    enum class Result {
        Printed,
        // The layout's margins leave no room on the paper.
        NoRoomOnPaper,
        // The printer or its file refused the pages.
        PrinterFailed,
    };

    // `printInfo` is the run's: the printer's paper with the page set-up's
    // scaling. `pages` are the layout's pages to print, in order.
    PrintRun(CalendarLayout &layout, const PrintInfo &printInfo, const QList<int> &pages);

    // Where the run's first sheet goes on a printer already printing.
    enum class FirstSheet {
        OnCurrentPage,
        OnNewPage,
    };

    const PrintPagination &pagination() const { return m_pagination; }
    // Into a colour PDF file, photos go in as their JPEG files where the
    // file can take them, else as pixels (PdfPhotoPassThrough).
    Result print(QPrinter &printer);
    // The sheets on a painter already printing on `device` (a printer, or a
    // PDF file taking several runs), at the device's resolution; the
    // painter stays open.
    Result printSheets(QPagedPaintDevice &device, QPainter &painter, FirstSheet first);

private:
    // All the sheets, the photos passed through `photos` when given.
    Result printOnce(QPrinter &printer, PdfPhotoPassThrough *photos);

    CalendarLayout &m_layout;
    PrintInfo m_printInfo;
    PrintPagination m_pagination;
};
