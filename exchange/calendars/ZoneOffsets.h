#pragma once

#include <QtGlobal>

#include <libical/ical.h>

#include <vector>

class QTimeZone;

// What a zone's clocks are ahead of UTC over a stretch of instants (seconds
// since 1970 in UTC): the offset at its beginning, then each change of it,
// ascending. Zones are told apart by these, not by their names: a file's
// "W. Europe Standard Time" is this computer's Europe/Berlin, and two
// calendars may each define a zone of one name their own way.
class ZoneOffsets
{
public:
    struct Change
    {
        qint64 at;
        int offset;
    };

    // The zone database's changes of `zone` from `from` to `until`.
    static ZoneOffsets of(const QTimeZone &zone, qint64 from, qint64 until);
    // A zone a calendar defines, as libical reads times through it: its
    // offset at every instant where one of the definition's parts could
    // begin (an onset, or one of its rule's instants, taken in either
    // offset it names), so that no change libical makes is passed over.
    static ZoneOffsets of(icaltimezone *zone, qint64 from, qint64 until);
    static ZoneOffsets fixed(int offset, qint64 from);

    const std::vector<Change> &changes() const { return m_changes; }
    // The offset at `at`, which is not before the first change.
    int offsetAt(qint64 at) const;

private:
    // A change where the offset is what it was is none.
    void add(qint64 at, int offset);

    std::vector<Change> m_changes;
};
