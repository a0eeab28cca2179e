#pragma once

#include "elements/drawing/PdfToPostscript.h"

#include <QObject>

// The PostScript converter of the PDF library, as the module the program
// loads when PostScript is first asked for.
class PopplerPdfToPostscript : public QObject, public PdfToPostscript
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PdfToPostscript_iid)
    Q_INTERFACES(PdfToPostscript)
public:
    QByteArray postscriptOfPdf(const QByteArray &pdf, QSize pointSize, QString &failure) const override;
};
