#pragma once

#include <QImage>
#include <QPaintDevice>

class QTextDocument;

// Pages are laid out in points. Text measured or drawn on a device of another
// resolution comes out in that device's pixels (a 12-point font is 16 units
// tall at 96 dpi), so everything that draws or measures a page does it at 72
// dots per inch: one unit is one point.

inline constexpr int PagePointsPerInch = 72;

// Gives an image one pixel per point, so a painter on it draws text at its
// point size. Scale the painter for more pixels per point.
void setPageResolution(QImage &image);

// Lays the document's text out in points, so it measures and draws at its
// point size whatever device it is drawn on.
void setPageResolution(QTextDocument &document);
// Lays the document's text out for the screen again.
void resetResolution(QTextDocument &document);

// A device to measure text for a page with (QFontMetricsF, QTextLayout).
const QPaintDevice *pageMeasuringDevice();
