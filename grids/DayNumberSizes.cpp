#include "grids/DayNumberSizes.h"

#include "platform/text/PageResolution.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

constexpr int LongestMonth = 31;
// A session trying one font after another in the inspector measures each;
// past this many the old ones go rather than pile up.
constexpr qsizetype MaximumFontCount = 256;
// The digits' outlines are measured in whole pixels of the page (points):
// at this many times the size they come to an eighth of a point.
constexpr qreal DigitMeasuringScale = 8;

// The box of the digits' outlines from the baseline (up is negative), in
// points.
QRectF digitOutlines(const QFont &font)
{
    QFont enlarged(font);
    if (font.pointSizeF() > 0)
        enlarged.setPointSizeF(font.pointSizeF() * DigitMeasuringScale);
    else
        enlarged.setPixelSize(int(font.pixelSize() * DigitMeasuringScale));
    const QRectF box = QFontMetricsF(enlarged, pageMeasuringDevice()).tightBoundingRect(QStringLiteral("0123456789"));
    return {box.x() / DigitMeasuringScale, box.y() / DigitMeasuringScale, box.width() / DigitMeasuringScale,
            box.height() / DigitMeasuringScale};
}

} // namespace

DayNumberSizes &DayNumberSizes::shared()
{
    static DayNumberSizes sizes;
    return sizes;
}

DayNumberSizes::Measures DayNumberSizes::measuresOf(const QFont &font)
{
    DayNumberSizes &sizes = shared();
    if (const auto found = sizes.m_measures.constFind(font); found != sizes.m_measures.cend())
        return *found;
    if (sizes.m_measures.size() >= MaximumFontCount)
        sizes.m_measures.clear();
    ++sizes.m_measuredFontCount;
    return sizes.m_measures.insert(font, measure(font)).value();
}

int DayNumberSizes::measuredFontCount()
{
    return shared().m_measuredFontCount;
}

DayNumberSizes::Measures DayNumberSizes::measure(const QFont &font)
{
    const QFontMetricsF metrics(font, pageMeasuringDevice());
    qreal widest = 0;
    for (int day = 1; day <= LongestMonth; ++day)
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(day)));
    const QRectF digits = digitOutlines(font);
    const qreal top = std::max(0.0, metrics.ascent() + digits.top());
    const qreal bottom = std::min(metrics.height(), metrics.ascent() + digits.bottom());
    // One line of the font, whatever its digits reach.
    return {QSizeF(widest, metrics.height()), DigitInk{top, std::max(top, bottom)}};
}
