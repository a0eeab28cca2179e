#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// An element drawn once as pictures for other programs, kept apart from the
// element so they show it as it was when they were made: a picture of a
// pixel a point and a PDF, both played from the same vector layer. The
// other forms are made from these two when asked for.
class ElementPictures
{
public:
    ElementPictures() = default;
    ElementPictures(QImage image, QByteArray pdf, QSize pointSize);

    const QImage &image() const { return m_image; }
    const QByteArray &pdf() const { return m_pdf; }

    QByteArray png() const;
    // Empty when the TIFF image plug-in is missing (logged).
    QByteArray tiff() const;
    // Encapsulated PostScript with the pictures' bounding box, converted
    // from the PDF by the PDF library; empty when that fails (logged).
    QByteArray postscript() const;

    static bool canWriteTiff();
    static QByteArray encoded(const QImage &image, const char *format);
    static QByteArray postscriptOfPdf(const QByteArray &pdf, QSize pointSize);

private:
    QImage m_image;
    QByteArray m_pdf;
    QSize m_pointSize;
};
