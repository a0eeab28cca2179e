#pragma once

#include <QFont>
#include <QHash>
#include <QSizeF>
#include <QString>

// The room the largest day number (1 to 31) takes in a font, in points: the
// widest number's width and the tallest one's height. Every day of a style
// gets a rectangle of that size, so the numbers of a month line up; measuring
// the 31 numbers once per font keeps laying out a month's cells free of text
// measuring. Shared by all styles, on the thread that draws the pages.
class DayNumberSizes
{
public:
    static QSizeF largestSize(const QFont &font);
    // The fonts measured since the program started (for tests: each once).
    static int measuredFontCount();

private:
    static DayNumberSizes &shared();
    static QSizeF measure(const QFont &font);

    QHash<QString, QSizeF> m_sizes;
    int m_measuredFontCount = 0;
};
