#include "elements/drawing/ElementOutput.h"

#include "elements/ElementsLogging.h"
#include "elements/drawing/ElementDrawingCache.h"
#include "elements/items/DisplayItem.h"
#include "graphics/PictureRecording.h"
#include "model/CalendarImage.h"
#include "platform/text/PageResolution.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <poppler-qt6.h>

namespace {

QByteArray pdfOfVectorLayer(const ElementDrawingCache &cache)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One unit of the PDF's drawing is one point.
    writer.setResolution(PagePointsPerInch);
    writer.setPageSize(QPageSize(QSizeF(cache.layerSize()), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // Pictures keep every pixel, not a JPEG's approximation of them.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    cache.drawVectorLayerAt(painter, QPointF(0, 0));
    painter.end();
    return pdf;
}

} // namespace

ElementOutput::ElementOutput(DisplayItem &item)
    : m_item(item)
{
}

void ElementOutput::makeVectorLayerIfNone() const
{
    ElementDrawingCache &cache = m_item.drawingCache();
    if (!cache.hasVectorLayer() || m_item.redraw().cacheIsStale())
        cache.generateCacheLayer(ElementSelection::Unselected);
}

QImage ElementOutput::imageRepresentation() const
{
    makeVectorLayerIfNone();
    return m_item.drawingCache().layerImage(1);
}

QByteArray ElementOutput::encodedImage(const char *format) const
{
    const QImage image = imageRepresentation();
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

QByteArray ElementOutput::pngRepresentation() const
{
    return encodedImage("png");
}

QByteArray ElementOutput::tiffRepresentation() const
{
    return encodedImage("tiff");
}

QByteArray ElementOutput::pdfRepresentation() const
{
    ElementDrawingCache &cache = m_item.drawingCache();
    QByteArray pdf;
    {
        const auto fullResolution = CalendarImage::forcingHighRezDrawing();
        m_item.redraw().markCacheStale();
        cache.generateCacheLayer(ElementSelection::Unselected);
        pdf = pdfOfVectorLayer(cache);
    }
    m_item.redraw().markCacheStale();
    return pdf;
}

QByteArray ElementOutput::postscriptRepresentation() const
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdfRepresentation());
    if (!document || document->isLocked()) {
        qCWarning(elementsLog, "DisplayItem::postscriptRepresentation: the element's PDF could not be read");
        return {};
    }
    const QSize size = m_item.drawingCache().layerSize();
    QByteArray eps;
    QBuffer buffer(&eps);
    buffer.open(QIODevice::WriteOnly);
    const std::unique_ptr<Poppler::PSConverter> converter = document->psConverter();
    converter->setOutputDevice(&buffer);
    converter->setPageList({1});
    converter->setPaperWidth(size.width());
    converter->setPaperHeight(size.height());
    converter->setPSOptions(Poppler::PSConverter::PrintToEPS);
    if (!converter->convert()) {
        qCWarning(elementsLog, "DisplayItem::postscriptRepresentation: conversion failed (%d)",
                  int(converter->lastError()));
        return {};
    }
    return eps;
}
