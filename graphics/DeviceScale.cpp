#include "graphics/DeviceScale.h"

#include <QImage>
#include <QPaintDevice>
#include <QPixmap>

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

QRectF deviceExtent(const QPaintDevice &device)
{
    switch (device.devType()) {
    case QInternal::Image:
        return QRectF(QPointF(0, 0), static_cast<const QImage &>(device).deviceIndependentSize());
    case QInternal::Pixmap:
        return QRectF(QPointF(0, 0), static_cast<const QPixmap &>(device).deviceIndependentSize());
    default:
        return QRectF(0, 0, device.width(), device.height());
    }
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
