#pragma once

#include "exchange/calendars/UnknownZones.h"
#include "exchange/calendars/ZoneOffsets.h"
#include "platform/values/CalendarDate.h"

#include <QByteArray>
#include <QHash>
#include <QTimeZone>

#include <libical/ical.h>

#include <optional>

// A time as libical reads it, as a wall-clock date of its own zone.
CalendarDate wallClockDate(const icaltimetype &time);

// A day the calendar has: libical reads any numbers, 19900229 included.
bool isCalendarDay(const icaltimetype &time);
// A day the calendar has, and of a date-time a time a clock shows: libical
// reads 25:99 too.
bool isReadableTime(const icaltimetype &time);
// The seconds of a duration, counted without overflow; none for one longer
// than a century of days either way, which no calendar spans.
std::optional<qint64> durationSeconds(const icaldurationtype &duration);

// The zone a time property names, null for none.
const char *zoneNameOf(icalproperty *property);
// A time property's value as written, the null time for none; its added
// dates' value (a time or a period). libical's own readers of them look
// the zone up too, and one the component has not at hand (an event read
// apart from its calendar) among the zones it knows itself, at the zone
// files, every time.
icaltimetype timeAsWritten(icalproperty *property);
icaldatetimeperiodtype addedDateAsWritten(icalproperty *property);
icaltimetype startAsWritten(icalcomponent *event);
icaltimetype recurrenceIdAsWritten(icalcomponent *event);

// A time as the text writes it, with the zone it names: kept apart from its
// component, it is read once the calendar's own zones are all known.
struct WrittenTime
{
    icaltimetype time = icaltime_null_time();
    std::optional<QByteArray> zone;

    // The null time for no property, or one without a value.
    static WrittenTime of(icalproperty *property);

    const char *zoneName() const { return zone ? zone->constData() : nullptr; }
};

// A time read without the calendar or the computer's clock: where it names
// no zone and is not in UTC (or is a date, or none); none for the others.
std::optional<CalendarDate> dateNamingNoZone(const icaltimetype &time, bool namesZone);

class ComputerWallClock;

// Turns the times of one calendar into wall-clock dates of this computer
// (`clock`), through the calendar's own zone definitions first, then the
// system's; a zone known to neither keeps its times as written and is told.
class TimeReader
{
public:
    TimeReader(icalcomponent *calendar, UnknownZones &unknownZones, const ComputerWallClock &clock);

    CalendarDate date(icalproperty *property, const icaltimetype &time) const
    {
        return date(time, zoneNameOf(property));
    }
    CalendarDate date(const WrittenTime &written) const { return date(written.time, written.zoneName()); }
    CalendarDate date(icalcomponent *component, icalproperty_kind kind) const
    {
        return date(WrittenTime::of(icalcomponent_get_first_property(component, kind)));
    }
    // `zoneName` is the time's TZID, null for none.
    CalendarDate date(const icaltimetype &time, const char *zoneName) const;

    // The offsets of the zone named `zoneName` from `from` to `until`, as its
    // times are read; none for a zone known to neither, whose times are
    // kept as written.
    std::optional<ZoneOffsets> offsetsOf(const char *zoneName, qint64 from, qint64 until) const;
    const ComputerWallClock &clock() const { return m_clock; }

private:
    icaltimezone *ownZone(const char *zoneName) const;
    // Looking a name up in the zone database costs more than reading a time.
    QTimeZone zoneNamed(const QByteArray &name) const;

    icalcomponent *m_calendar;
    UnknownZones &m_unknownZones;
    const ComputerWallClock &m_clock;
    mutable QHash<QByteArray, QTimeZone> m_zones;
};
