#pragma once

#include "platform/text/AttributedString.h"

#include <QFont>
#include <QList>

#include <optional>

// The heights of a day-cell grid's title band and day-name band, measured from
// the title's text and the day-name fonts at the page's resolution, and kept
// while those stay the same: laying out the grid again then measures no text.
//
// The bands never take the cells' room: a band that would take more than its
// share of the grid's height is drawn smaller, its text scaled down as far as
// a quarter of its size (a title that wraps shrinks until it needs fewer
// lines), and past that cut to the lines that fit.
class CellGridBandHeights
{
public:
    // A band as drawn: its height, and the share of its text's own size the
    // text is drawn at.
    struct Band
    {
        float height = 0;
        float scale = 1;
        bool operator==(const Band &) const = default;
    };

    // The text laid out in `width` by the shared title display and 8
    // points; 30 points for a title without text, which still shows its
    // band. At most `mostHeight`.
    Band titleBand(const AttributedString &title, qreal width, qreal mostHeight);
    // The tallest line of the fonts (ascent, descent and leading) and 6
    // points; 0 without fonts. At most `mostHeight`.
    Band dayNameBand(const QList<QFont> &fonts, qreal mostHeight);

private:
    struct TitleMeasure
    {
        AttributedString title;
        qreal width;
        qreal mostHeight;
        Band band;
    };
    struct DayNameMeasure
    {
        QList<QFont> fonts;
        qreal mostHeight;
        Band band;
    };

    std::optional<TitleMeasure> m_title;
    std::optional<DayNameMeasure> m_dayNames;
};
