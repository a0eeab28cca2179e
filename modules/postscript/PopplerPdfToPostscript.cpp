#include "modules/postscript/PopplerPdfToPostscript.h"

#include <QBuffer>

#include <memory>

#include <poppler-qt6.h>

QByteArray PopplerPdfToPostscript::postscriptOfPdf(const QByteArray &pdf, QSize pointSize, QString &failure) const
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked()) {
        failure = QStringLiteral("the element's PDF could not be read");
        return {};
    }
    QByteArray eps;
    QBuffer buffer(&eps);
    buffer.open(QIODevice::WriteOnly);
    const std::unique_ptr<Poppler::PSConverter> converter = document->psConverter();
    converter->setOutputDevice(&buffer);
    converter->setPageList({1});
    converter->setPaperWidth(pointSize.width());
    converter->setPaperHeight(pointSize.height());
    converter->setPSOptions(Poppler::PSConverter::PrintToEPS);
    if (!converter->convert()) {
        failure = QStringLiteral("conversion failed (%1)").arg(int(converter->lastError()));
        return {};
    }
    return eps;
}
