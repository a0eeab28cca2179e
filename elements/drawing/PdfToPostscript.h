#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtPlugin>

// Converts a one-page PDF into Encapsulated PostScript. Implemented by a
// module of its own (PdfToPostscriptModule loads it), since the PDF library
// it needs brings many shared libraries that a run which never asks for
// PostScript should not load at its start.
class PdfToPostscript
{
public:
    virtual ~PdfToPostscript() = default;

    // The PostScript with a bounding box of `pointSize`; empty, with
    // `failure` saying why, when the PDF cannot be read or converted.
    virtual QByteArray postscriptOfPdf(const QByteArray &pdf, QSize pointSize, QString &failure) const = 0;
};

#define PdfToPostscript_iid "org.orvane.PdfToPostscript/1"
Q_DECLARE_INTERFACE(PdfToPostscript, PdfToPostscript_iid)
