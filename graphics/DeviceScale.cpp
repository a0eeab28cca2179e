#include "graphics/DeviceScale.h"

#include <QPaintDevice>

#include <cmath>

qreal lengthScale(const QTransform &transform)
{
    return std::sqrt(std::abs(transform.determinant()));
}

qreal deviceScale(const QPainter &painter)
{
    // The painter's combined transform already holds the device's pixel ratio.
    return lengthScale(painter.combinedTransform());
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
