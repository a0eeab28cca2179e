#pragma once

#include <QFont>
#include <QHash>
#include <QSizeF>

// The room the largest day number (1 to 31) takes in a font, in points: the
// widest number's width and the tallest one's height. Every day of a style
// gets a rectangle of that size, so the numbers of a month line up; measuring
// the 31 numbers once per font keeps laying out a month's cells free of text
// measuring. Shared by all styles, on the thread that draws the pages.
class DayNumberSizes
{
public:
    // The rows of a number's line, from the line's top, that its digits'
    // outlines take: the room above is for accents and below for
    // descenders, which digits have none of.
    struct DigitInk
    {
        qreal top = 0;
        qreal bottom = 0;

        qreal height() const { return bottom - top; }
    };

    struct Measures
    {
        QSizeF largest;
        DigitInk ink;
    };

    static Measures measuresOf(const QFont &font);
    static QSizeF largestSize(const QFont &font) { return measuresOf(font).largest; }
    // The fonts measured since the program started (for tests: each once).
    static int measuredFontCount();

private:
    static DayNumberSizes &shared();
    static Measures measure(const QFont &font);

    // Keyed by the font itself: its key() string is built anew on every call,
    // at a cost that showed in drawing a month.
    QHash<QFont, Measures> m_measures;
    int m_measuredFontCount = 0;
};
