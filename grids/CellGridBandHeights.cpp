#include "grids/CellGridBandHeights.h"

#include "grids/text/CalendarElementTitleDisplay.h"
#include "platform/text/PageResolution.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Around the title's text, and a band without text.
constexpr float TitlePadding = 8;
constexpr float EmptyTitleHeight = 30;
// Around a day name's line.
constexpr float DayNamePadding = 6;
// The smallest share of its size a band's text is drawn at.
constexpr float SmallestBandScale = 0.25f;
// Steps of halving the interval the largest scale that fits lies in: to
// within a thousandth.
constexpr int ScaleSearchSteps = 10;

float lineHeight(const QFont &font)
{
    const QFontMetricsF metrics(font, pageMeasuringDevice());
    return float(metrics.ascent() + std::abs(metrics.descent()) + metrics.leading());
}

float titleHeightIn(const AttributedString &title, qreal width)
{
    return float(CalendarElementTitleDisplay::sharedCalendarElementTitleDisplay()
                     .sizeOfAttributedString(title, QRectF(0, 0, width, std::numeric_limits<float>::max()))
                     .height())
        + TitlePadding;
}

// The band of text whose height at `scale` of its size is `heightAt`, in
// at most `mostHeight`: at its own size where it fits, else at the largest
// scale that fits, else at the smallest, cut to that height.
template<class HeightAt>
CellGridBandHeights::Band fittedBand(HeightAt heightAt, qreal mostHeight)
{
    const float natural = heightAt(1.0f);
    if (natural <= mostHeight)
        return {natural, 1};
    if (heightAt(SmallestBandScale) * SmallestBandScale > mostHeight)
        return {float(std::max(mostHeight, 0.0)), SmallestBandScale};
    float fits = SmallestBandScale;
    float tooLarge = 1;
    for (int step = 0; step < ScaleSearchSteps; ++step) {
        const float middle = (fits + tooLarge) / 2;
        if (heightAt(middle) * middle <= mostHeight)
            fits = middle;
        else
            tooLarge = middle;
    }
    return {heightAt(fits) * fits, fits};
}

} // namespace

CellGridBandHeights::Band CellGridBandHeights::titleBand(const AttributedString &title, qreal width,
                                                         qreal mostHeight)
{
    if (!m_title || m_title->title != title || m_title->width != width || m_title->mostHeight != mostHeight) {
        // Drawn smaller, a title is laid out in a band as much wider as it
        // is smaller, so that it takes fewer lines.
        const Band band = title.isEmpty()
            ? Band{float(std::clamp(mostHeight, 0.0, qreal(EmptyTitleHeight))), 1}
            : fittedBand([&](float scale) { return titleHeightIn(title, width / scale); }, mostHeight);
        m_title = TitleMeasure{title, width, mostHeight, band};
    }
    return m_title->band;
}

CellGridBandHeights::Band CellGridBandHeights::dayNameBand(const QList<QFont> &fonts, qreal mostHeight)
{
    if (!m_dayNames || m_dayNames->fonts != fonts || m_dayNames->mostHeight != mostHeight) {
        float height = 0;
        for (const QFont &font : fonts)
            height = std::max(height, lineHeight(font) + DayNamePadding);
        m_dayNames = DayNameMeasure{fonts, mostHeight, fittedBand([height](float) { return height; }, mostHeight)};
    }
    return m_dayNames->band;
}
