#pragma once

#include "graphics/PdfPhotoPassThrough.h"

#include <QPainter>
#include <QPdfWriter>

class CalendarDocument;

// Prints documents one after another into one PDF file, each its current
// layout's whole range of pages (every n-th page by the layout's print
// stride), each on its own paper, through the same print run as the Print
// command, without asking anything. The file is written as a printer set to
// PDF writes it, without the printing system a printer loads first; photos
// go in as their JPEG files (PdfPhotoPassThrough).
class PdfPrintJob
{
public:
    explicit PdfPrintJob(const QString &path);
    ~PdfPrintJob();
    PdfPrintJob(const PdfPrintJob &) = delete;
    PdfPrintJob &operator=(const PdfPrintJob &) = delete;

    // False when the document has no layout or its pages cannot be printed.
    bool print(CalendarDocument &document);
    // False when the file could not be written.
    bool finish();

private:
    QString m_path;
    PdfPhotoPassThrough m_photos;
    QPdfWriter m_writer;
    QPainter m_painter;
    bool m_printedAny = false;
    bool m_failed = false;
};
