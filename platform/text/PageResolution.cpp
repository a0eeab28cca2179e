#include "PageResolution.h"

namespace {
// An image stores its resolution in dots per metre; this rounds back to 72.
constexpr int PageDotsPerMeter = 2835;
}

void setPageResolution(QImage &image)
{
    image.setDotsPerMeterX(PageDotsPerMeter);
    image.setDotsPerMeterY(PageDotsPerMeter);
}

const QPaintDevice *pageMeasuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        setPageResolution(image);
        return image;
    }();
    return &device;
}
