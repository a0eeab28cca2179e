#pragma once

#include <QString>
#include <QStringView>

#include <limits>

// The numbers a rule's text may hold, checked on the text itself before a
// reader keeps them: a reader that holds them in fewer bits wraps a larger
// one (libical reads INTERVAL=65537 as 1 and BYMONTHDAY=4294967297 as the
// 1st), and a number outside what its part counts (a 13th month, a 54th
// week, the 6th Monday of a month, an interval or count below 1, a week
// day's ordinal of 0) makes a rule that never repeats or repeats as another.
// A calendar system other than the Gregorian (RSCALE), or days that do not
// exist moved to others (SKIP), make days no reader here gives. Such a rule
// is refused whole, as libical refuses one whose day of the month is 40,
// by calendar files and event text files alike, so that the import can say
// so rather than keep a different rule or a series of one event.
class RecurrenceRuleLimits
{
public:
    // The model keeps an interval as an int.
    static constexpr qint64 MostIntervalHeld = std::numeric_limits<int>::max();

    // The name of the first part of `rule` (the text after "RRULE:") that
    // is refused: an interval below 1 or past `mostInterval`, a count below
    // 1 or past an int, a number of a list outside what the part counts, a
    // week day's ordinal of 0 or outside the periods of the rule's
    // frequency, a calendar system or skip other than the plain one. Null
    // when none is. Parts it does not know, and pieces without a number
    // where none is needed, are left to the reader.
    static QString refusedPart(QStringView rule, qint64 mostInterval = MostIntervalHeld);
};
