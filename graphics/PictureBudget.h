#pragma once

#include <QSizeF>

// Pictures made for drawing from stored sizes (an element's layer, the
// silhouette and shadow it casts) stay within this many pixels however far
// out a damaged document, template or clipboard puts the numbers: a layer
// that would take more is drawn as shapes, and a silhouette is made coarser.
// A full A4 or Letter page at 300 dots per inch fits (64 MB in colour).
class PictureBudget
{
public:
    static constexpr double MostPixels = double(1 << 24);

    // Whether pictures of these sizes, in pixels, fit together.
    static bool fits(const QSizeF &pixels, const QSizeF &morePixels = QSizeF(0, 0));
    // The detail (pixels a unit), at most `wanted`, at which pictures of
    // these sizes in units fit together.
    static double detailWithin(double wanted, const QSizeF &units, const QSizeF &moreUnits = QSizeF(0, 0));
};
