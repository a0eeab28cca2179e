#pragma once

#include "exchange/calendars/ZoneOffsets.h"

#include <QByteArray>
#include <QHash>

#include <libical/ical.h>

#include <optional>

class CalendarDate;
class TimeReader;

// Whether a series of one calendar that the model could hold comes in right
// as one: the model repeats its rule from its start as this computer's
// clock has it, so a series of another zone whose occurrences fall on other
// days here than in their own zone (09:30 in Sydney is the evening before
// in Europe, and one hour of the night moves with summer time) is brought
// in as copies, unless it repeats by whole days or weeks alone, always the
// same days later.
//
// It is told from the two zones' offsets over the calendar's days, not by
// walking the series: every occurrence of such a rule is at the start's
// time of day in its zone, so it is on the start's day here (give or take
// the start's own move) wherever the difference of the two offsets keeps
// that time on that day, and on the days around a change of the series'
// zone, where its wall clock skips or repeats an hour, each day is read
// as the occurrences are. Zones are compared by their offsets, whatever
// their names; the work is a few steps for each change of either zone, and
// none of the import's.
class OwnDaysCheck
{
public:
    OwnDaysCheck(const TimeReader &times, const CalendarDate &first, const CalendarDate &last);

    bool fallsOnItsOwnDays(icalcomponent *series) const;

private:
    // Whether the occurrences at `timeOfDay` of the zone `offsets` gives are
    // `moved` days from their own between `from` and `until` here.
    bool keepsItsMove(const ZoneOffsets &offsets, int timeOfDay, int moved, qint64 from, qint64 until) const;
    // Whether those on the days around each change of that zone are, as read.
    bool keepsItsMoveAroundChanges(const ZoneOffsets &offsets, icalcomponent *series, int moved, qint64 from,
                                   qint64 until) const;
    // The offsets of the zone a series' start names; none for one whose
    // times are kept as written.
    const std::optional<ZoneOffsets> &zoneOffsets(icalproperty *startProperty, const icaltimetype &start) const;

    const TimeReader &m_times;
    // The instants this computer's days of the calendar hold, with room
    // for any offset.
    qint64 m_from;
    qint64 m_until;
    std::optional<ZoneOffsets> m_here;
    std::optional<ZoneOffsets> m_utc;
    mutable QHash<QByteArray, std::optional<ZoneOffsets>> m_zones;
};
