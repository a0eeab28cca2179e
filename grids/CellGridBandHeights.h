#pragma once

#include "platform/text/AttributedString.h"

#include <QFont>
#include <QList>

#include <optional>

// The heights of a day-cell grid's title band and day-name band, measured from
// the title's text and the day-name fonts at the page's resolution, and kept
// while those stay the same: laying out the grid again then measures no text.
class CellGridBandHeights
{
public:
    // The text laid out in `width` by the shared title display and 8
    // points; 30 points for a title without text, which still shows its band.
    float titleHeight(const AttributedString &title, qreal width);
    // The tallest line of the fonts (ascent, descent and leading) and 6
    // points; 0 without fonts.
    float dayNameHeight(const QList<QFont> &fonts);

private:
    struct TitleMeasure
    {
        AttributedString title;
        qreal width;
        float height;
    };
    struct DayNameMeasure
    {
        QList<QFont> fonts;
        float height;
    };

    std::optional<TitleMeasure> m_title;
    std::optional<DayNameMeasure> m_dayNames;
};
