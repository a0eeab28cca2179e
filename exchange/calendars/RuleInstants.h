#pragma once

#include <QtGlobal>

#include <libical/ical.h>

#include <memory>

// The instants of an iCalendar rule from the start it repeats from, as
// RFC 5545 gives them, in the wall clock of that start. The rule repeats in
// periods of its frequency, the one that holds the start and then every
// INTERVAL-th one; in each, the day parts (with the defaults the start's day
// supplies) give the days, as the model's own expansion tells them, and the
// time parts (BYHOUR, BYMINUTE, BYSECOND, else the start's time) the times
// of each day; in a rule faster than daily, a period is an hour, minute or
// second that the parts of its own size and larger limit, and the smaller
// time parts give its instants. BYSETPOS then keeps positions among all the
// instants of a period, times included; only after that are those before
// the start and after UNTIL left out, and COUNT counts the instants from
// the start on (the start itself only where the rule gives it, as libical
// counts). Times are wall-clock fields, a day at a time: a date start gives
// dates, its rule's time parts ignored, as the standard says.
//
// libical's iterator, which this stands in for, takes BYSETPOS among the
// days of a period rather than its instants, keeps a yearly rule that lists
// month days in the start's month, and finds no day for a negative month day
// in daily and faster rules; the instants here are the standard's.
class RuleInstants
{
public:
    // Rule parts the standard gives no meaning together, or of which stored
    // rules never held the combination (RecurrenceExpansion): a rule of
    // them is not expanded.
    static bool refuses(const icalrecurrencetype &rule);

    RuleInstants(const icalrecurrencetype &rule, const icaltimetype &start);
    ~RuleInstants();
    RuleInstants(const RuleInstants &) = delete;
    RuleInstants &operator=(const RuleInstants &) = delete;

    // The next instant, in the start's terms; the null time after the last.
    icaltimetype next();

    // The instants of one rule in order, from the periods of its frequency,
    // as seconds of the wall clock counted from day number 0; none after the
    // last period that may give one up to `untilSecond`.
    class Periods;

private:
    icaltimetype m_start;
    qint64 m_startSecond = 0;
    qint64 m_untilSecond = 0;
    // Instants still to give, -1 for no count.
    qint64 m_countLeft = -1;
    qint64 m_lastGiven = -1;
    std::unique_ptr<Periods> m_periods;
};
