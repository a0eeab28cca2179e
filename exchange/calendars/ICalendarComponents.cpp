#include "exchange/calendars/ICalendarComponents.h"

#include "exchange/calendars/ICalendarComponentStream.h"
#include "exchange/calendars/ZoneDefinitionCheck.h"

#include <utility>

namespace {

// Components a calendar holds, met without one around them.
bool belongsInCalendar(icalcomponent_kind kind)
{
    return kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT ||
           kind == ICAL_VFREEBUSY_COMPONENT || kind == ICAL_VTIMEZONE_COMPONENT;
}

// A zone that arrives, unless its rules cannot be read through.
bool usableOrFreed(OwnedComponent &component)
{
    if (icalcomponent_isa(component.get()) != ICAL_VTIMEZONE_COMPONENT || ZoneDefinitionCheck::usable(component.get()))
        return true;
    component.reset();
    return false;
}

} // namespace

CalendarDate ComponentGroup::original(const ReadEvent &changed, const TimeReader &times) const
{
    if (master && master->fields.allDay)
        return wallClockDate(icalcomponent_get_recurrenceid(changed.component)).beginningOfDay();
    return times.date(changed.component, ICAL_RECURRENCEID_PROPERTY);
}

QMap<CalendarDate, const ReadEvent *> ComponentGroup::changesFromThen(const TimeReader &times) const
{
    QMap<CalendarDate, const ReadEvent *> changes;
    for (const ReadEvent *changed : overrides) {
        icalproperty *named = icalcomponent_get_first_property(changed->component, ICAL_RECURRENCEID_PROPERTY);
        icalparameter *range = icalproperty_get_first_parameter(named, ICAL_RANGE_PARAMETER);
        if (range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE)
            changes.insert(original(*changed, times), changed);
    }
    return changes;
}

ParsedCalendars::ParsedCalendars(QByteArrayView text, qsizetype components)
{
    // Grown once: each growth would copy every event read so far.
    m_pendingEvents.reserve(components);
    ICalendarComponentStream::parse(
        text, {[this](icalcomponent *inner, int line) { takeInner(OwnedComponent(inner), line); },
               [this](icalcomponent *top, int line) { takeTopLevel(OwnedComponent(top), line); },
               [this](icalcomponent_kind kind, int line) { takeUnfinished(kind, line); }});
    // Those of a top-level component the text never ends.
    m_pendingEvents.clear();
    m_pendingKept.clear();
    if (m_bare) {
        m_calendars.append({m_bare.get(), std::exchange(m_bareEvents, {})});
        m_topLevel.push_back(std::move(m_bare));
    }
}

ReadEvent ParsedCalendars::readEvent(OwnedComponent &component, int line)
{
    ReadEvent event{EventFields::of(component.get()), line};
    if (!event.fields.damaged && (event.fields.repeats || event.fields.changesOccurrence))
        event.component = component.get();
    else
        component.reset();
    return event;
}

void ParsedCalendars::takeInner(OwnedComponent component, int line)
{
    if (!usableOrFreed(component))
        return;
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
    for (OwnedComponent &kept : m_pendingKept)
        icalcomponent_add_component(top.get(), kept.release());
    m_pendingKept.clear();
    m_calendars.append({top.get(), std::exchange(m_pendingEvents, {})});
    m_topLevel.push_back(std::move(top));
}

void ParsedCalendars::takeBare(OwnedComponent component, int line)
{
    m_holdsCalendarData = true;
    icalcomponent *calendar = bareCalendar();
    if (!usableOrFreed(component))
        return;
    const icalcomponent_kind kind = icalcomponent_isa(component.get());
    if (kind == ICAL_VEVENT_COMPONENT)
        m_bareEvents.append(readEvent(component, line));
    if (component && (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTIMEZONE_COMPONENT))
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
    if (!m_bare)
        m_bare.reset(icalcomponent_new_vcalendar());
    return m_bare.get();
}
