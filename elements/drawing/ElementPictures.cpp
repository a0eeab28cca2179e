#include "elements/drawing/ElementPictures.h"

#include "elements/ElementsLogging.h"
#include "elements/drawing/PdfToPostscript.h"
#include "elements/drawing/PdfToPostscriptModule.h"

#include <QBuffer>
#include <QImageWriter>

#include <utility>

ElementPictures::ElementPictures(QImage image, QByteArray pdf, QSize pointSize)
    : m_image(std::move(image))
    , m_pdf(std::move(pdf))
    , m_pointSize(pointSize)
{
}

QByteArray ElementPictures::png() const
{
    return encoded(m_image, "png");
}

QByteArray ElementPictures::tiff() const
{
    return encoded(m_image, "tiff");
}

QByteArray ElementPictures::postscript() const
{
    return postscriptOfPdf(m_pdf, m_pointSize);
}

bool ElementPictures::canWriteTiff()
{
    return QImageWriter::supportedImageFormats().contains("tiff");
}

QByteArray ElementPictures::encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (image.isNull() || !writer.write(image)) {
        qCWarning(elementsLog, "DisplayItem: no %s representation: %s", format, qPrintable(writer.errorString()));
        return {};
    }
    return data;
}

QByteArray ElementPictures::postscriptOfPdf(const QByteArray &pdf, QSize pointSize)
{
    const PdfToPostscript *converter = PdfToPostscriptModule::converter();
    if (!converter)
        return {};
    QString failure;
    QByteArray eps = converter->postscriptOfPdf(pdf, pointSize, failure);
    if (!failure.isEmpty())
        qCWarning(elementsLog, "DisplayItem::postscriptRepresentation: %s", qPrintable(failure));
    return eps;
}
