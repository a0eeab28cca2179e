#include "graphics/DeviceScale.h"

#include <QPaintDevice>

#include <cmath>

qreal lengthScale(const QTransform &transform)
{
    return std::sqrt(std::abs(transform.determinant()));
}

qreal deviceScale(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    return lengthScale(painter.combinedTransform()) * (device ? device->devicePixelRatioF() : 1);
}

bool paintsPixels(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return false;
    switch (device->devType()) {
    case QInternal::Image:
    case QInternal::Pixmap:
    case QInternal::Widget:
        return true;
    default:
        return false;
    }
}
