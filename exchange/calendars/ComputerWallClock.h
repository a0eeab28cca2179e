#pragma once

#include "exchange/calendars/ZoneOffsets.h"
#include "platform/values/CalendarDate.h"

#include <QTimeZone>

#include <optional>
#include <vector>

// This computer's wall clock, as it is set when an import begins, turning
// the instants of the import into the dates its events are on. Asked for
// each instant, the C library looks at the zone file again every time (a
// hundred thousand times for one file); the zone is read once instead, and
// its offset kept for each stretch between two changes of its clocks the
// first time an instant of that stretch is asked for.
class ComputerWallClock
{
public:
    ComputerWallClock();
    explicit ComputerWallClock(const QTimeZone &zone);

    CalendarDate dateOf(qint64 secondsSinceEpoch) const;
    // Its offsets from `from` to `until`; none where the computer's zone is
    // not one the zone database knows (its dates are then asked of the
    // system instant by instant).
    std::optional<ZoneOffsets> offsets(qint64 from, qint64 until) const;

private:
    struct Stretch
    {
        qint64 from;
        qint64 until;
        int offset;
    };
    const Stretch &stretchAt(qint64 instant) const;

    QTimeZone m_zone;
    // Ascending, none overlapping.
    mutable std::vector<Stretch> m_stretches;
    mutable qsizetype m_last = 0;
};
