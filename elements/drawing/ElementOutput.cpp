#include "elements/drawing/ElementOutput.h"

#include "elements/drawing/ElementDrawingCache.h"
#include "elements/items/DisplayItem.h"
#include "graphics/PictureRecording.h"
#include "model/CalendarImage.h"
#include "platform/text/PageResolution.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <utility>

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

QByteArray ElementOutput::pngRepresentation() const
{
    return ElementPictures::encoded(imageRepresentation(), "png");
}

QByteArray ElementOutput::tiffRepresentation() const
{
    return ElementPictures::encoded(imageRepresentation(), "tiff");
}

template<typename Make>
auto ElementOutput::fromFullResolutionLayer(Make make) const
{
    ElementDrawingCache &cache = m_item.drawingCache();
    const auto made = [&] {
        const auto fullResolution = CalendarImage::forcingHighRezDrawing();
        m_item.redraw().markCacheStale();
        cache.generateCacheLayer(ElementSelection::Unselected);
        return make(std::as_const(cache));
    }();
    m_item.redraw().markCacheStale();
    return made;
}

QByteArray ElementOutput::pdfRepresentation() const
{
    return fromFullResolutionLayer(pdfOfVectorLayer);
}

QByteArray ElementOutput::postscriptRepresentation() const
{
    return ElementPictures::postscriptOfPdf(pdfRepresentation(), m_item.drawingCache().layerSize());
}

ElementPictures ElementOutput::pictures() const
{
    return fromFullResolutionLayer([](const ElementDrawingCache &cache) {
        return ElementPictures(cache.layerImage(1), pdfOfVectorLayer(cache), cache.layerSize());
    });
}
