#pragma once

#include <QPainter>
#include <QTransform>

// How large a painter draws on its device, for pictures made to match it.

// The factor a transform scales lengths by, one number for both axes.
qreal lengthScale(const QTransform &transform);

// Device pixels per unit of the painter's coordinates: the scale of its
// combined transform, which holds the device's pixel ratio.
qreal deviceScale(const QPainter &painter);

// The device's extent in a painter's unturned coordinates: a window's size
// counts in those units, a picture's in its pixels at their ratio.
QRectF deviceExtent(const QPaintDevice &device);

// Whether the painter draws into pixels (a picture, a window) rather than
// recording shapes (a picture recording, a PDF, a printer).
bool paintsPixels(const QPainter &painter);
