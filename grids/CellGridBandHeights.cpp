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

float lineHeight(const QFont &font)
{
    const QFontMetricsF metrics(font, pageMeasuringDevice());
    return float(metrics.ascent() + std::abs(metrics.descent()) + metrics.leading());
}

} // namespace

float CellGridBandHeights::titleHeight(const AttributedString &title, qreal width)
{
    if (!m_title || m_title->title != title || m_title->width != width) {
        const float height = title.isEmpty()
            ? EmptyTitleHeight
            : float(CalendarElementTitleDisplay::sharedCalendarElementTitleDisplay()
                        .sizeOfAttributedString(title, QRectF(0, 0, width, std::numeric_limits<float>::max()))
                        .height())
                + TitlePadding;
        m_title = TitleMeasure{title, width, height};
    }
    return m_title->height;
}

float CellGridBandHeights::dayNameHeight(const QList<QFont> &fonts)
{
    if (!m_dayNames || m_dayNames->fonts != fonts) {
        float height = 0;
        for (const QFont &font : fonts)
            height = std::max(height, lineHeight(font) + DayNamePadding);
        m_dayNames = DayNameMeasure{fonts, height};
    }
    return m_dayNames->height;
}
