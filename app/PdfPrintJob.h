#pragma once

#include "graphics/PdfPhotoPassThrough.h"

#include <QList>
#include <QPainter>
#include <QPdfWriter>

class CalendarDocument;

// Prints documents one after another into one PDF file, each its current
// layout's whole range of pages (every n-th page by the layout's print
// stride), each on its own paper, through the same print run as the Print
// command, without asking anything. The file is written as a printer set to
// PDF writes it, without the printing system a printer loads first; photos
// go in as their JPEG files (PdfPhotoPassThrough), or, where the file cannot
// take them so, the documents are printed into it again with the photos as
// pixels: the documents printed stay open until the job is finished.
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
    // The file the job writes into, one page after another.
    struct Output
    {
        explicit Output(const QString &path);
        ~Output();
        Q_DISABLE_COPY_MOVE(Output)

        // False when the document's pages cannot be printed; `failed` once
        // the file refused them.
        bool print(CalendarDocument &document, PdfPhotoPassThrough *photos);
        bool end();

        QPdfWriter writer;
        QPainter painter;
        bool printedAny = false;
        bool failed = false;
    };

    // The documents printed so far, into a new file, every photo as pixels.
    bool printAgainWithPhotosAsPixels() const;

    QString m_path;
    PdfPhotoPassThrough m_photos;
    Output m_output;
    QList<CalendarDocument *> m_printed;
};
