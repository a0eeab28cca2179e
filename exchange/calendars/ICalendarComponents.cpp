/*
 * Sorts the components that ICalendarComponentStream hands over into calendars of read events, and
 * owns those that are kept. Inner components arrive before the top-level one around them, so they
 * wait in the pending lists until it ends and takes them. Components written without a calendar
 * gather in one of their own, which the constructor closes after the parse. ReadEvent and
 * ReadCalendar hold plain pointers into the trees owned by m_topLevel, so they are valid only as
 * long as the ParsedCalendars they came from.
 */
#include "exchange/calendars/ICalendarComponents.h"

#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/ICalendarComponentStream.h"
#include "exchange/calendars/ParkedRules.h"

#include <algorithm>
#include <utility>

namespace {

// Components a calendar holds, met without one around them.
bool belongsInCalendar(icalcomponent_kind kind)
{
    // Answers two questions: whether a top-level component is read without a calendar around it,
    // and whether an unfinished one counts as calendar data. VCALENDAR is not needed here, since
    // the stream ends an unfinished calendar itself and hands it over as a whole one.
    return kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT ||
           kind == ICAL_VFREEBUSY_COMPONENT || kind == ICAL_VTIMEZONE_COMPONENT;
}

bool isZone(const OwnedComponent &component)
{
    return icalcomponent_isa(component.get()) == ICAL_VTIMEZONE_COMPONENT;
}

// The earliest year the times of `events` that name a zone are in, or
// `year` when that is earlier.
int earliestZonedYear(const QList<ReadEvent> &events, int year)
{
    for (const ReadEvent &event : events) {
        if (const EventTimes *times = event.fields.namingZones.get())
            for (const WrittenTime *time : {&times->start, &times->end})
                if (time->zone && !icaltime_is_null_time(time->time))
                    year = std::min(year, time->time.year);
        if (event.component && event.fields.changesOccurrence)
            if (const icaltimetype original = recurrenceIdAsWritten(event.component);
                !icaltime_is_null_time(original))
                year = std::min(year, original.year);
    }
    return year;
}

} // namespace

CalendarDate ComponentGroup::original(const ReadEvent &changed, const TimeReader &times) const
{
    // The written day is taken without converting it. 20240501T000000Z stays 1 May, where reading
    // the instant in a zone west of UTC would give 30 April and miss the occurrence.
    if (master && master->fields.allDay)
        return wallClockDate(recurrenceIdAsWritten(changed.component)).beginningOfDay();
    return times.date(changed.component, ICAL_RECURRENCEID_PROPERTY);
}

QMap<CalendarDate, const ReadEvent *> ComponentGroup::changesFromThen(const TimeReader &times) const
{
    // Ordered by original start. When two changes name the same start, the later one in overrides
    // replaces the earlier.
    QMap<CalendarDate, const ReadEvent *> changes;
    for (const ReadEvent *changed : overrides) {
        // The component is used without a check, so overrides may hold only events whose component
        // readEvent kept: undamaged ones with a RECURRENCE-ID.
        icalproperty *named = icalcomponent_get_first_property(changed->component, ICAL_RECURRENCEID_PROPERTY);
        icalparameter *range = icalproperty_get_first_parameter(named, ICAL_RANGE_PARAMETER);
        if (range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE)
            changes.insert(original(*changed, times), changed);
    }
    return changes;
}

ParsedCalendars::ParsedCalendars(QByteArrayView text, qsizetype components, const CalendarDate &first,
                                 const ExpansionBudget &budget)
    : m_firstYear(first.isNull() ? ZoneDefinitionCheck::EarliestYearKept : first.yearOfCommonEra())
    , m_budget(budget)
{
    // Grown once: each growth would copy every event read so far.
    m_pendingEvents.reserve(components);
    // The receiver's functions are matched by position. The two that take lists of lines have the
    // same signature, so swapping them would still compile and mix up the two reports. Each raw
    // component is put into an OwnedComponent at once, as the receiver has to free it.
    ICalendarComponentStream::parse(
        text, {[this](icalcomponent *inner, int line) { takeInner(OwnedComponent(inner), line); },
               [this](icalcomponent *top, int line) { takeTopLevel(OwnedComponent(top), line); },
               [this](icalcomponent_kind kind, int line) { takeUnfinished(kind, line); },
               [this](const QList<int> &lines) { m_droppedLines = lines; },
               [this](const QList<int> &lines) { m_datesLeftOutLines = lines; },
               [&budget] { return budget.stopped(); }});
    // Those of a top-level component the text never ends.
    m_pendingEvents.clear();
    m_pendingKept.clear();
    // Closed only here because a bare zone may follow the events that use it, and addZones needs
    // all of them to find the earliest year. This calendar therefore comes last, wherever its
    // parts stood in the text.
    if (m_bare) {
        addZones(m_bare.get(), m_bareZones, m_bareEvents);
        m_calendars.append({m_bare.get(), std::exchange(m_bareEvents, {})});
        m_topLevel.push_back(std::move(m_bare));
    }
}

void ParsedCalendars::addZones(icalcomponent *calendar, std::vector<OwnedComponent> &kept,
                               const QList<ReadEvent> &events)
{
    // With m_firstYear 2024 and an event whose zoned start is in 2019, the zones are checked from
    // 2019 on.
    const int firstYear = earliestZonedYear(events, m_firstYear);
    for (OwnedComponent &zone : kept) {
        // Each zone's rules are walked for their instances: Cancel is heard
        // between them.
        if (m_budget.stopped())
            break;
        if (!isZone(zone))
            continue;
        // An admitted zone passes to the calendar and leaves a null entry in kept. A refused one
        // stays there and is freed below, as are those not reached after a stop.
        if (m_zones.admit(zone.get(), firstYear))
            icalcomponent_add_component(calendar, zone.release());
        else if (icalproperty *name = icalcomponent_get_first_property(zone.get(), ICAL_TZID_PROPERTY))
            m_costlyZones.append(QString::fromUtf8(icalproperty_get_tzid(name)));
    }
    // Removes the null entries as well as the zones, so the caller can attach all that remain
    // without checking them.
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](const OwnedComponent &zone) { return !zone || isZone(zone); }),
               kept.end());
}

ReadEvent ParsedCalendars::readEvent(OwnedComponent &component, int line)
{
    ReadEvent event{EventFields::of(component.get()), line};
    // A damaged event does not keep its component, even when it repeats. One whose repeat is
    // unreadable has repeats false, and is kept only if it changes an occurrence.
    if (!event.fields.damaged && (event.fields.repeats || event.fields.changesOccurrence)) {
        event.component = component.get();
        event.rulesParked = ParkedRules::park(event.component);
    } else {
        component.reset();
    }
    return event;
}

void ParsedCalendars::takeInner(OwnedComponent component, int line)
{
    if (icalcomponent_isa(component.get()) != ICAL_VEVENT_COMPONENT) {
        m_pendingKept.push_back(std::move(component));
        return;
    }
    ReadEvent event = readEvent(component, line);
    if (component)
        m_pendingKept.push_back(std::move(component));
    m_pendingEvents.append(std::move(event));
}

// A calendar takes its zones and kept events back, where a parse of the
// whole text has them: times are read through its zones, a series' start
// through its parent's.
void ParsedCalendars::takeTopLevel(OwnedComponent top, int line)
{
    const icalcomponent_kind kind = icalcomponent_isa(top.get());
    // Events nested in anything but a calendar are dropped with the pending lists; the other inner
    // components go back into their parent before takeBare reads it.
    if (kind != ICAL_VCALENDAR_COMPONENT) {
        // A bare event's own alarms and the like stay with it.
        for (OwnedComponent &kept : m_pendingKept)
            if (icalcomponent_isa(kept.get()) != ICAL_VEVENT_COMPONENT)
                icalcomponent_add_component(top.get(), kept.release());
        m_pendingKept.clear();
        m_pendingEvents.clear();
        if (belongsInCalendar(kind))
            takeBare(std::move(top), line);
        return;
    }
    m_holdsCalendarData = true;
    // Must come before m_pendingEvents is handed on below, since the events' years decide how far
    // back the zones are checked.
    addZones(top.get(), m_pendingKept, m_pendingEvents);
    for (OwnedComponent &kept : m_pendingKept)
        icalcomponent_add_component(top.get(), kept.release());
    m_pendingKept.clear();
    m_calendars.append({top.get(), std::exchange(m_pendingEvents, {})});
    m_topLevel.push_back(std::move(top));
}

void ParsedCalendars::takeBare(OwnedComponent component, int line)
{
    m_holdsCalendarData = true;
    // Made for any bare component, so a text with only a VTODO still gives one calendar, without
    // events.
    icalcomponent *calendar = bareCalendar();
    const icalcomponent_kind kind = icalcomponent_isa(component.get());
    if (kind == ICAL_VTIMEZONE_COMPONENT) {
        m_bareZones.push_back(std::move(component));
        return;
    }
    if (kind == ICAL_VEVENT_COMPONENT)
        m_bareEvents.append(readEvent(component, line));
    // readEvent may have freed the component, leaving nothing to attach. Bare components that are
    // neither zones nor events are freed on return.
    if (component && kind == ICAL_VEVENT_COMPONENT)
        icalcomponent_add_component(calendar, component.release());
}

void ParsedCalendars::takeUnfinished(icalcomponent_kind kind, int line)
{
    m_holdsCalendarData = m_holdsCalendarData || belongsInCalendar(kind);
    if (kind == ICAL_VEVENT_COMPONENT)
        m_unfinishedEvents.append(line);
}

icalcomponent *ParsedCalendars::bareCalendar()
{
    // Stays null until first needed; the constructor takes a null m_bare to mean that no bare
    // component was met.
    if (!m_bare)
        m_bare.reset(icalcomponent_new_vcalendar());
    return m_bare.get();
}
