/*
 * Turns a time zone into a list of offset changes between two instants, for a Qt zone, a zone
 * defined in a calendar, or a fixed offset. A calendar zone takes two passes: its parts give
 * candidate instants, possibly too many, then libical is asked for the offset at each, and
 * candidates that change nothing drop out as they are added. Wall-clock times are handled as plain
 * seconds until a part's offset is taken off. The list is built in ascending order from the
 * beginning of the stretch, and the binary search in the lookup relies on that.
 */
#include "exchange/calendars/ZoneOffsets.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {

constexpr qint64 SecondsADay = 24 * 60 * 60;
// 1 January 1970 as a Julian day.
constexpr qint64 EpochJulianDay = 2440588;

// A wall-clock time's seconds as if it were in UTC.
qint64 secondsAsIfUtc(const icaltimetype &time)
{
    // A date alone counts as its midnight. 2 January 1970 01:00 is Julian day 2440589, so day 1,
    // and gives 86400 + 3600 = 90000. The date must be valid, as an invalid QDate has no Julian
    // day to count from.
    const qint64 day = QDate(time.year, time.month, time.day).toJulianDay() - EpochJulianDay;
    return day * SecondsADay + (time.is_date ? 0 : time.hour * 3600 + time.minute * 60 + time.second);
}

// A floating time, as the parts' own times are.
icaltimetype wallClockAt(qint64 secondsAsIfUtc)
{
    return icaltime_from_timet_with_zone(time_t(secondsAsIfUtc), 0, nullptr);
}

int offsetOfPart(icalcomponent *part, icalproperty_kind kind)
{
    // A part without the property counts as offset 0.
    icalproperty *offset = icalcomponent_get_first_property(part, kind);
    return offset ? (kind == ICAL_TZOFFSETFROM_PROPERTY ? icalproperty_get_tzoffsetfrom(offset)
                                                        : icalproperty_get_tzoffsetto(offset))
                  : 0;
}

// Where a zone's parts may begin between two instants: each onset the
// definition names (its start, its added dates, its rules' instants), in
// UTC by either offset the part names, so that wherever libical puts the
// change, an instant of the list is at it. A rule's end is taken a day
// late for the same reason.
class PartOnsets
{
public:
    PartOnsets(qint64 from, qint64 until)
        : m_from(from)
        , m_until(until)
    {
    }

    void addPart(icalcomponent *part)
    {
        // With offsets 3600 and 7200, a start at 02:00 gives two candidates: 01:00 and 00:00 UTC.
        const int offsets[] = {offsetOfPart(part, ICAL_TZOFFSETFROM_PROPERTY),
                               offsetOfPart(part, ICAL_TZOFFSETTO_PROPERTY)};
        const auto addWallClock = [&](const icaltimetype &time) {
            if (icaltime_is_null_time(time) || !QDate::isValid(time.year, time.month, time.day))
                return;
            // A time already in UTC has no offset to take off.
            if (icaltime_is_utc(time)) {
                add(secondsAsIfUtc(time));
                return;
            }
            for (const int offset : offsets)
                add(secondsAsIfUtc(time) - offset);
        };
        icalproperty *startProperty = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
        // Without a start the part's added dates are left out too.
        if (!startProperty)
            return;
        const icaltimetype start = icalproperty_get_dtstart(startProperty);
        addWallClock(start);
        for (icalproperty *added = icalcomponent_get_first_property(part, ICAL_RDATE_PROPERTY); added;
             added = icalcomponent_get_next_property(part, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype date = icalproperty_get_rdate(added);
            // An added date may be a period; its time is then null and the period's start is the
            // onset.
            addWallClock(icaltime_is_null_time(date.time) ? date.period.start : date.time);
        }
        for (icalproperty *rule = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); rule;
             rule = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY))
            addRule(icalproperty_get_rrule(rule), start, addWallClock);
    }

    std::vector<qint64> instants()
    {
        // Parts and offsets bring their instants interleaved, while ZoneOffsets::add needs them
        // ascending. Dropping duplicates spares asking libical twice about one instant.
        std::sort(m_instants.begin(), m_instants.end());
        m_instants.erase(std::unique(m_instants.begin(), m_instants.end()), m_instants.end());
        return m_instants;
    }

private:
    template<class AddWallClock>
    void addRule(icalrecurrencetype rule, const icaltimetype &start, const AddWallClock &addWallClock)
    {
        if (!QDate::isValid(start.year, start.month, start.day))
            return;
        // Two days either side of the stretch hold every wall-clock time an
        // offset puts in it.
        const qint64 firstWallClock = m_from - 2 * SecondsADay;
        const qint64 lastWallClock = m_until + 2 * SecondsADay;
        // A count is counted from the start, as libical counts it; an end
        // is taken a day late.
        if (rule.count == 0) {
            // The end is also capped just past the stretch, so that libical does not search on
            // without limit for a rule that has no end. An end of 27 October 01:00 becomes 28
            // October 01:00, unless the cap comes first.
            const bool ends = !icaltime_is_null_time(rule.until) &&
                              QDate::isValid(rule.until.year, rule.until.month, rule.until.day);
            rule.until = wallClockAt(ends ? std::min(secondsAsIfUtc(rule.until) + SecondsADay, lastWallClock)
                                          : lastWallClock);
        }
        icalrecur_iterator *instants = icalrecur_iterator_new(rule, start);
        if (!instants)
            return;
        // Instances come in ascending order from the rule's start: those before the stretch are
        // walked and passed over, and the first one past it ends the walk.
        for (icaltimetype next = icalrecur_iterator_next(instants);
             !icaltime_is_null_time(next) && secondsAsIfUtc(next) <= lastWallClock;
             next = icalrecur_iterator_next(instants))
            if (secondsAsIfUtc(next) >= firstWallClock)
                addWallClock(next);
        icalrecur_iterator_free(instants);
    }

    void add(qint64 instant)
    {
        // Both ends are left out: ZoneOffsets::of records the offset at m_from itself, before it
        // adds any onset.
        if (instant > m_from && instant < m_until)
            m_instants.push_back(instant);
    }

    qint64 m_from;
    qint64 m_until;
    std::vector<qint64> m_instants;
};

int libicalOffsetAt(icaltimezone *zone, qint64 instant)
{
    icaltimetype time = icaltime_from_timet_with_zone(time_t(instant), 0, icaltimezone_get_utc_timezone());
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone, &time, &daylight);
}

} // namespace

ZoneOffsets ZoneOffsets::of(const QTimeZone &zone, qint64 from, qint64 until)
{
    ZoneOffsets offsets;
    const QDateTime begin = QDateTime::fromSecsSinceEpoch(from, QTimeZone::utc());
    offsets.add(from, zone.offsetFromUtc(begin));
    // Raising a change to `from` keeps the list ascending, and one at `from` itself replaces the
    // entry just added.
    if (zone.hasTransitions())
        for (const QTimeZone::OffsetData &change :
             zone.transitions(begin, QDateTime::fromSecsSinceEpoch(until, QTimeZone::utc())))
            offsets.add(std::max(from, change.atUtc.toSecsSinceEpoch()), change.offsetFromUtc);
    return offsets;
}

ZoneOffsets ZoneOffsets::of(icaltimezone *zone, qint64 from, qint64 until)
{
    ZoneOffsets offsets;
    offsets.add(from, libicalOffsetAt(zone, from));
    icalcomponent *definition = icaltimezone_get_component(zone);
    // With no parts to look through, the offset at the beginning stands for the whole stretch.
    if (!definition)
        return offsets;
    PartOnsets onsets(from, until);
    for (icalcomponent *part = icalcomponent_get_first_component(definition, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(definition, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(part);
        if (kind == ICAL_XSTANDARD_COMPONENT || kind == ICAL_XDAYLIGHT_COMPONENT)
            onsets.addPart(part);
    }
    // A candidate made with the wrong offset does no harm: if libical gives 3600 at 00:00 and 7200
    // at 01:00, the first adds nothing to a list standing at 3600 and the second becomes the
    // change.
    for (const qint64 instant : onsets.instants())
        offsets.add(instant, libicalOffsetAt(zone, instant));
    return offsets;
}

ZoneOffsets ZoneOffsets::fixed(int offset, qint64 from)
{
    ZoneOffsets offsets;
    offsets.add(from, offset);
    return offsets;
}

int ZoneOffsets::offsetAt(qint64 at) const
{
    // The change in force is the one before the first that lies after `at`: with 3600 from 0 and
    // 7200 from 1000, 999 gives 3600 and 1000 gives 7200. The list must not be empty.
    const auto after = std::upper_bound(m_changes.cbegin(), m_changes.cend(), at,
                                        [](qint64 instant, const Change &change) { return instant < change.at; });
    return after == m_changes.cbegin() ? m_changes.front().offset : std::prev(after)->offset;
}

void ZoneOffsets::add(qint64 at, int offset)
{
    // Instants must come in ascending order, as this looks at the end of the list alone. With 3600
    // at 0 and 7200 at 100, adding 3600 at 100 overwrites the second entry, which then equals the
    // first and is removed below.
    if (!m_changes.empty() && m_changes.back().at == at)
        m_changes.back().offset = offset;
    else if (m_changes.empty() || m_changes.back().offset != offset)
        m_changes.push_back({at, offset});
    // A change back to the offset before leaves nothing of the one between.
    if (m_changes.size() >= 2 && m_changes[m_changes.size() - 2].offset == m_changes.back().offset)
        m_changes.pop_back();
}
