#pragma once

#include <QPainter>
#include <QTransform>

// How large a painter draws on its device, for pictures made to match it.

// The factor a transform scales lengths by, one number for both axes.
qreal lengthScale(const QTransform &transform);

// Device pixels per unit of the painter's coordinates: the scale of its
// combined transform, which holds the device's pixel ratio.
qreal deviceScale(const QPainter &painter);

// Whether the painter draws into pixels (a picture, a window) rather than
// recording shapes (a picture recording, a PDF, a printer).
bool paintsPixels(const QPainter &painter);
