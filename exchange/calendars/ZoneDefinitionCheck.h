#pragma once

#include <QtGlobal>

#include <libical/ical.h>

// Which zones the calendars of one text define may be read through, and
// from when. libical expands a zone's rules, the first time a time is read
// through it, from the start of each of its parts to some years past that
// time, step by step of the rule's frequency, keeping every change of
// offset, and searches on for instants that never come: a rule every
// minute, or on 30 February, would take hours or gigabytes, with no way to
// stop it, and parts that repeat from the first years of the era have it
// work out two thousand years of changes for each. A zone whose rule is
// more frequent than monthly, or has no instance within years of its start,
// or whose parts start on no day, is not used: the calendar is read as if it
// did not define it. A part that repeats from long before the first year
// read starts again the year before it, with the same instants from then
// on; the changes a zone still brings are counted (a yearly rule's by its
// years, not walked), and bounded for each zone and for all the zones of
// the text together: a zone past either bound is not used either.
class ZoneDefinitionCheck
{
public:
    // An ordinary zone brings a few dozen changes from the years a calendar
    // names, one written with its whole history some hundreds.
    static constexpr qint64 MostOnsetsOfZone = 10000;
    static constexpr qint64 MostOnsets = 100000;
    // No zone changed its clocks for summer before 1916: parts repeated from
    // earlier years (one mail program writes 1601) repeat a fiction, and are
    // started again no earlier than this.
    static constexpr int EarliestYearKept = 1900;

    // Whether `zone` may be read through from `firstYear` on (the earliest
    // year a time is read through it), its parts started again then.
    bool admit(icalcomponent *zone, int firstYear);

private:
    qint64 m_onsetsLeft = MostOnsets;
};
