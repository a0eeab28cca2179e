#pragma once

#include <QString>
#include <QStringView>

#include <limits>

// The numbers a rule's text may hold, checked on the text itself before a
// reader keeps them: a reader that holds them in fewer bits wraps a larger
// one (libical reads INTERVAL=65537 as 1 and BYMONTHDAY=4294967297 as the
// 1st), and a number outside what its part counts (a 13th month, a 54th
// week, the 6th Monday of a month) makes a rule that never repeats. Such a
// rule is refused whole, as libical refuses one whose day of the month is
// 40, so that the import can say so rather than keep a different rule or
// a series of one event.
class RecurrenceRuleLimits
{
public:
    // The model keeps an interval as an int.
    static constexpr qint64 MostIntervalHeld = std::numeric_limits<int>::max();

    // The name of the first part of `rule` (the text after "RRULE:") whose
    // numbers do not fit: an interval past `mostInterval`, a count past an
    // int, a number of a list outside what the part counts, a week day's
    // ordinal outside the periods of the rule's frequency. Null when they
    // all fit. Parts it does not know, and pieces without a number where
    // none is needed, are left to the reader.
    static QString partOutOfRange(QStringView rule, qint64 mostInterval = MostIntervalHeld);
};
