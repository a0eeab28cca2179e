/*
 * Converts between dots per inch and the whole dots per metre a QImage stores, so that a whole dpi
 * set here reads back unchanged.
 */
#include "widgets/images/ImageResolution.h"

#include "platform/text/PageResolution.h"
#include "widgets/WidgetsLogging.h"

#include <QImage>

#include <cmath>
#include <limits>

namespace {
constexpr double MetresPerInch = 0.0254;
constexpr float UnrecordedDpi = PagePointsPerInch;

int dotsPerMeterForDpi(int dpi)
{
    return int(std::lround(dpi / MetresPerInch));
}

float dpiForDotsPerMeter(int dotsPerMeter)
{
    // Keeps the result above zero, since imagePointSize divides by it.
    if (dotsPerMeter <= 0)
        return UnrecordedDpi;
    const double dpi = dotsPerMeter * MetresPerInch;
    const long wholeDpi = std::lround(dpi);
    // A stored 5906 is 150.01 dpi, and 150 converts back to 5906, so 150 is returned. A stored
    // 5900 is 149.86; 150 does not convert back to 5900, so the fraction is kept.
    if (wholeDpi > 0 && wholeDpi <= std::numeric_limits<int>::max() && dotsPerMeterForDpi(int(wholeDpi)) == dotsPerMeter)
        return float(wholeDpi);
    return float(dpi);
}

bool isStorableDpi(int dpi)
{
    // The largest dpi whose dots per metre still fit an int.
    constexpr int largest = int(std::numeric_limits<int>::max() * MetresPerInch);
    if (dpi >= 1 && dpi <= largest)
        return true;
    qCWarning(widgetsLog) << "setdpi: ignoring a resolution of" << dpi << "dpi";
    return false;
}
} // namespace

float dpiX(const QImage &image)
{
    return dpiForDotsPerMeter(image.dotsPerMeterX());
}

float dpiY(const QImage &image)
{
    return dpiForDotsPerMeter(image.dotsPerMeterY());
}

QSizeF imagePointSize(const QImage &image)
{
    return {image.width() * double(PagePointsPerInch) / dpiX(image),
            image.height() * double(PagePointsPerInch) / dpiY(image)};
}

void setdpiX(QImage &image, int dpi)
{
    if (isStorableDpi(dpi))
        image.setDotsPerMeterX(dotsPerMeterForDpi(dpi));
}

void setdpiY(QImage &image, int dpi)
{
    if (isStorableDpi(dpi))
        image.setDotsPerMeterY(dotsPerMeterForDpi(dpi));
}
