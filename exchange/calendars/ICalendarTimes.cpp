/*
 * Reads libical's time values and turns them into wall-clock dates of the computer. The free
 * functions take a value off a property without any zone lookup and check or convert it on its
 * own. TimeReader settles what is left, going from the calendar's own zones to the system's and
 * then to the time as written. It keeps the system zones it has looked up, and adds names nobody
 * knows to the UnknownZones it was given.
 */
#include "exchange/calendars/ICalendarTimes.h"

#include "exchange/calendars/ComputerWallClock.h"
#include "model/ModelLimits.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// A zone of the system's zone database. Qt reads any other name as a rule
// ("CEST" becomes a zone of its own name at UTC), so a name is only trusted
// when the database lists it or holds a file of that name ("CET", "EST").
QTimeZone systemZone(const QByteArray &name)
{
    // A name holding ".." could lead out of the zone directory, so it is not tried as a file. The
    // directory itself or a folder in it fails isFile().
    const bool listed = QTimeZone::isTimeZoneIdAvailable(name) ||
                        (!name.contains("..") &&
                         QFileInfo(QStringLiteral("/usr/share/zoneinfo/") + QString::fromUtf8(name)).isFile());
    return listed ? QTimeZone(name) : QTimeZone();
}

} // namespace

CalendarDate wallClockDate(const icaltimetype &time)
{
    // No zone is applied here: 14:00 in any zone gives 14:00. A plain date gives midnight,
    // whatever its time fields hold.
    return CalendarDate(time.year, time.month, time.day, time.is_date ? 0 : time.hour, time.is_date ? 0 : time.minute,
                        time.is_date ? 0 : time.second);
}

bool isCalendarDay(const icaltimetype &time)
{
    return time.year >= CalendarDate::MinimumYear && time.year <= CalendarDate::MaximumYear &&
           QDate::isValid(time.year, time.month, time.day);
}

bool isReadableTime(const icaltimetype &time)
{
    return isCalendarDay(time) && (time.is_date || QTime::isValid(time.hour, time.minute, time.second));
}

std::optional<qint64> durationSeconds(const icaldurationtype &duration)
{
    constexpr qint64 SecondsOfDay = 24 * 60 * 60;
    // Widened before multiplying, and the sign put on last: one week and two days make 9 days, so
    // 777600 seconds, and a negative quarter of an hour makes 900, then -900. Exactly the longest
    // span still passes.
    const qint64 days = qint64(duration.weeks) * 7 + duration.days;
    const qint64 seconds =
        days * SecondsOfDay + qint64(duration.hours) * 3600 + qint64(duration.minutes) * 60 + duration.seconds;
    if (seconds > qint64(CenturyOfDays) * SecondsOfDay)
        return std::nullopt;
    return duration.is_neg ? -seconds : seconds;
}

const char *zoneNameOf(icalproperty *property)
{
    // The name belongs to the property's parameter and lives no longer than it; WrittenTime copies
    // it for that reason.
    icalparameter *zoneParameter = property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    return zoneParameter ? icalparameter_get_tzid(zoneParameter) : nullptr;
}

icaltimetype timeAsWritten(icalproperty *property)
{
    const icalvalue *value = property ? icalproperty_get_value(property) : nullptr;
    return value ? icalvalue_get_datetime(value) : icaltime_null_time();
}

icaldatetimeperiodtype addedDateAsWritten(icalproperty *property)
{
    const icalvalue *value = property ? icalproperty_get_value(property) : nullptr;
    if (value)
        return icalvalue_get_datetimeperiod(value);
    icaldatetimeperiodtype none{};
    none.time = icaltime_null_time();
    none.period = icalperiodtype_null_period();
    return none;
}

icaltimetype startAsWritten(icalcomponent *event)
{
    return timeAsWritten(icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY));
}

icaltimetype recurrenceIdAsWritten(icalcomponent *event)
{
    return timeAsWritten(icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY));
}

WrittenTime WrittenTime::of(icalproperty *property)
{
    WrittenTime written;
    if (!property || !icalproperty_get_value(property))
        return written;
    written.time = timeAsWritten(property);
    if (const char *zone = zoneNameOf(property))
        written.zone = QByteArray(zone);
    return written;
}

std::optional<CalendarDate> dateNamingNoZone(const icaltimetype &time, bool namesZone)
{
    // The order decides: a plain date is taken as it stands even if a zone is named, and a time in
    // UTC is passed on even if none is. What comes back as none needs a clock, so the caller has
    // to convert it.
    if (icaltime_is_null_time(time))
        return CalendarDate();
    if (time.is_date)
        return wallClockDate(time);
    if (icaltime_is_utc(time))
        return std::nullopt;
    if (!namesZone)
        return wallClockDate(time);
    return std::nullopt;
}

TimeReader::TimeReader(icalcomponent *calendar, UnknownZones &unknownZones, const ComputerWallClock &clock)
    : m_calendar(calendar)
    , m_unknownZones(unknownZones)
    , m_clock(clock)
{
}

CalendarDate TimeReader::date(const icaltimetype &time, const char *zoneName) const
{
    // Past this line the time is a date-time, and unless it is in UTC `zoneName` is not null. The
    // lines below rely on both.
    if (const std::optional<CalendarDate> read = dateNamingNoZone(time, zoneName))
        return *read;
    if (icaltime_is_utc(time))
        return m_clock.dateOf(icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone()));
    // The text's own definition wins over a system zone of the same name, as in offsetsOf(), so
    // that times and offsets come from the same zone.
    if (icaltimezone *own = ownZone(zoneName))
        return m_clock.dateOf(icaltime_as_timet_with_zone(time, own));
    const QTimeZone system = zoneNamed(QByteArray(zoneName));
    if (system.isValid()) {
        const QDateTime instant(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second),
                                system);
        return m_clock.dateOf(instant.toSecsSinceEpoch());
    }
    m_unknownZones.add(QString::fromUtf8(zoneName));
    return wallClockDate(time);
}

std::optional<ZoneOffsets> TimeReader::offsetsOf(const char *zoneName, qint64 from, qint64 until) const
{
    if (icaltimezone *own = ownZone(zoneName))
        return ZoneOffsets::of(own, from, until);
    const QTimeZone system = zoneNamed(QByteArray(zoneName));
    if (system.isValid())
        return ZoneOffsets::of(system, from, until);
    return std::nullopt;
}

icaltimezone *TimeReader::ownZone(const char *zoneName) const
{
    return m_calendar && zoneName ? icalcomponent_get_timezone(m_calendar, zoneName) : nullptr;
}

QTimeZone TimeReader::zoneNamed(const QByteArray &name) const
{
    // Names that gave no valid zone are kept too, so an unknown zone used by a thousand times is
    // looked up once. The const methods write to this hash, so one reader must not be used by two
    // threads at once.
    auto known = m_zones.constFind(name);
    if (known == m_zones.cend())
        known = m_zones.insert(name, systemZone(name));
    return *known;
}
