#include "PageResolution.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

namespace {
// An image stores its resolution in dots per metre; this rounds back to 72.
constexpr int PageDotsPerMeter = 2835;

// Never painted on: text layouts only read its resolution.
QImage &pageDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        setPageResolution(image);
        return image;
    }();
    return device;
}
} // namespace

void setPageResolution(QImage &image)
{
    image.setDotsPerMeterX(PageDotsPerMeter);
    image.setDotsPerMeterY(PageDotsPerMeter);
}

void setPageResolution(QTextDocument &document)
{
    document.documentLayout()->setPaintDevice(&pageDevice());
    // A layout made before keeps its resolution until it is made again.
    document.markContentsDirty(0, document.characterCount());
}

void resetResolution(QTextDocument &document)
{
    document.documentLayout()->setPaintDevice(nullptr);
    document.markContentsDirty(0, document.characterCount());
}

const QPaintDevice *pageMeasuringDevice()
{
    return &pageDevice();
}
