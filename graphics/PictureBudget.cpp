#include "graphics/PictureBudget.h"

#include <algorithm>
#include <cmath>

namespace {

double areaOf(const QSizeF &size)
{
    return std::max(0.0, size.width()) * std::max(0.0, size.height());
}

} // namespace

bool PictureBudget::fits(const QSizeF &pixels, const QSizeF &morePixels)
{
    // Not finite fits nothing.
    return areaOf(pixels) + areaOf(morePixels) <= MostPixels;
}

double PictureBudget::detailWithin(double wanted, const QSizeF &units, const QSizeF &moreUnits)
{
    const double area = areaOf(units) + areaOf(moreUnits);
    if (area * wanted * wanted <= MostPixels)
        return wanted;
    // A little under what the budget allows, so that rounding the sizes up
    // to whole pixels cannot cross it.
    return std::max(0.0, std::sqrt(MostPixels / area) * 0.999);
}
