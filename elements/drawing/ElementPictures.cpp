#include "elements/drawing/ElementPictures.h"

#include "elements/ElementsLogging.h"

#include <QBuffer>
#include <QImageWriter>

#include <poppler-qt6.h>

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
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked()) {
        qCWarning(elementsLog, "DisplayItem::postscriptRepresentation: the element's PDF could not be read");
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
        qCWarning(elementsLog, "DisplayItem::postscriptRepresentation: conversion failed (%d)",
                  int(converter->lastError()));
        return {};
    }
    return eps;
}
