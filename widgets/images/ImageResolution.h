#pragma once

#include <QSizeF>

class QImage;

// The resolution of a bitmap in dots per inch: its pixels over its size in
// points (72 to the inch). A picture keeps its size in points as its
// resolution, so setting one changes the other and leaves the pixels alone.
//
// Pictures store whole dots per metre, which miss whole dots per inch (150
// dpi is stored as 5906, 150.01): a stored value that is the rounding of a
// whole number of dots per inch reads back as that number, so what was set
// is what is read and a 300-pixel picture at 150 dpi is 144 points wide.
// A picture without a resolution reads as 72 dpi (one pixel per point).

float dpiX(const QImage &image);
float dpiY(const QImage &image);

// The picture's size in points at its resolution.
QSizeF imagePointSize(const QImage &image);

// Values below 1 dpi, or too large to store, leave the picture alone and are
// logged: they would give it no size or an endless one.
void setdpiX(QImage &image, int dpi);
void setdpiY(QImage &image, int dpi);
