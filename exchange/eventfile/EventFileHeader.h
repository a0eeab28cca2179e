#pragma once

#include "exchange/dates/LocaleDatePatterns.h"

#include <QString>
#include <QStringView>

// The header lines of an event text file, which name the patterns of its
// dates: "#ALLDAY_DATEFORMAT=" and "#TIMED_DATEFORMAT=" each followed by a
// Unicode date pattern. Being comments, they are passed over as rows.
class EventFileHeader
{
public:
    // Longer than any pattern a locale writes: a pattern is walked for each
    // date of every row, so a file naming a longer one would cost its length
    // times its rows.
    static constexpr qsizetype LongestPattern = 128;

    // The patterns the text's header lines name; `defaults` for a line that
    // is missing, names none or names one longer than LongestPattern.
    static EventDatePatterns patterns(QStringView text, const EventDatePatterns &defaults);
    // The two lines, each ending in CR LF.
    static QString lines(const EventDatePatterns &patterns);
};
