/*
 * Reads the parts of an event component that an import needs into plain values, so that the
 * component can often be freed straight away. EventFields::of walks the properties once, then
 * settles the title, the repeat and the damage from what it gathered. Times that name no zone
 * become a Span at once; the others stay as written until span is given a TimeReader. A damaged
 * event has neither, so damaged must be checked before span or asEvent is called.
 */
#include "exchange/calendars/ICalendarEventFields.h"

#include "exchange/calendars/UnreadableValueMark.h"

namespace {

// A property that is absent gives an empty string, which lets the title be put together without
// further checks.
QString textOf(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// What becomes of an event whose property of `kind` libical could not read.
enum class Unreadable { Ignored, Damages, DropsRepeat };

// Without its times an event cannot be placed, so it counts as damaged. Without its rule or dates
// it still has a start and can stand as a single event. Any other unreadable property costs only
// itself.
Unreadable unreadable(icalproperty_kind kind)
{
    switch (kind) {
    case ICAL_DTSTART_PROPERTY:
    case ICAL_DTEND_PROPERTY:
    case ICAL_DURATION_PROPERTY:
    case ICAL_RECURRENCEID_PROPERTY:
        return Unreadable::Damages;
    case ICAL_RRULE_PROPERTY:
    case ICAL_RDATE_PROPERTY:
    case ICAL_EXDATE_PROPERTY:
    case ICAL_EXRULE_PROPERTY:
        return Unreadable::DropsRepeat;
    default:
        return Unreadable::Ignored;
    }
}

// Whether a repeat's dates can be read: its end, the dates it adds or
// leaves out.
bool repeatReadable(icalproperty *property)
{
    switch (icalproperty_isa(property)) {
    case ICAL_RRULE_PROPERTY: {
        const icaltimetype until = icalproperty_get_rrule(property).until;
        // A null end is no failure: a rule may run without end or stop by COUNT.
        return icaltime_is_null_time(until) || isReadableTime(until);
    }
    case ICAL_EXDATE_PROPERTY:
        return isReadableTime(timeAsWritten(property));
    case ICAL_RDATE_PROPERTY: {
        // An RDATE holds either a time or a period, and a null time means the period. In
        // 20240501T090000Z/PT1H the period's end is null, so its duration must be readable; in the
        // form with two times, the end must be.
        const icaldatetimeperiodtype date = addedDateAsWritten(property);
        if (!icaltime_is_null_time(date.time))
            return isReadableTime(date.time);
        return isReadableTime(date.period.start) &&
               (icaltime_is_null_time(date.period.end) ? durationSeconds(date.period.duration).has_value()
                                                       : isReadableTime(date.period.end));
    }
    default:
        return true;
    }
}

} // namespace

Span EventFields::span(const TimeReader &times) const
{
    // Both members unset would make the next step dereference a null pointer, which is why a
    // damaged event must not get here.
    if (namingNoZone)
        return *namingNoZone;
    return namingZones->span([&times](const WrittenTime &time) { return times.date(time); });
}

ImportedEvent EventFields::asEvent(const QString &syncIdentifier, int position, const TimeReader &times) const
{
    ImportedEvent event;
    event.syncIdentifier = syncIdentifier;
    event.title = title;
    event.allDay = allDay;
    const Span read = span(times);
    event.start = read.start;
    event.end = read.end;
    event.endBeforeStart = read.endBeforeStart;
    event.position = position;
    return event;
}

EventFields EventFields::of(icalcomponent *event)
{
    EventFields fields;
    EventTimes times;
    icalproperty *startProperty = nullptr;
    icalproperty *endProperty = nullptr;
    const char *summary = nullptr;
    const char *description = nullptr;
    const char *uid = nullptr;
    icalproperty *recurrenceID = nullptr;
    bool written = false;
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(property)) {
        case ICAL_DTSTART_PROPERTY:
            // For start, end, summary, description, UID and RECURRENCE-ID the first property
            // counts and later ones are passed over. SEQUENCE and a readable DTSTAMP work the
            // other way: the last one stands.
            startProperty = startProperty ? startProperty : property;
            break;
        case ICAL_DTEND_PROPERTY:
            endProperty = endProperty ? endProperty : property;
            break;
        case ICAL_DURATION_PROPERTY:
            // A DURATION that cannot be turned into seconds damages the event for good, even if a
            // later one can be read. Once one has been read, later ones are not looked at.
            if (!times.durationSeconds) {
                times.durationSeconds = durationSeconds(icalproperty_get_duration(property));
                fields.damaged = fields.damaged || !times.durationSeconds;
            }
            break;
        case ICAL_SUMMARY_PROPERTY:
            summary = summary ? summary : icalproperty_get_summary(property);
            break;
        case ICAL_DESCRIPTION_PROPERTY:
            description = description ? description : icalproperty_get_description(property);
            break;
        case ICAL_UID_PROPERTY:
            uid = uid ? uid : icalproperty_get_uid(property);
            break;
        case ICAL_RRULE_PROPERTY:
        case ICAL_RDATE_PROPERTY:
            // Set for an unreadable rule too; whether the event repeats is settled after the loop,
            // when all its repeat properties have been seen.
            written = true;
            fields.repeatUnreadable = fields.repeatUnreadable || !repeatReadable(property);
            break;
        case ICAL_EXDATE_PROPERTY:
            // Does not set written, since dates left out do not make an event repeat by
            // themselves.
            fields.repeatUnreadable = fields.repeatUnreadable || !repeatReadable(property);
            break;
        case ICAL_RECURRENCEID_PROPERTY:
            fields.changesOccurrence = true;
            recurrenceID = recurrenceID ? recurrenceID : property;
            break;
        case ICAL_SEQUENCE_PROPERTY:
            fields.version.sequence = icalproperty_get_sequence(property);
            break;
        case ICAL_DTSTAMP_PROPERTY:
            // An unreadable stamp does no damage and leaves version.stamp as it was.
            if (const icaltimetype stamp = icalproperty_get_dtstamp(property); isReadableTime(stamp))
                fields.version.stamp = wallClockDate(stamp);
            break;
        case ICAL_XLICERROR_PROPERTY:
            // libical leaves an X-LIC-ERROR property in place of a value it could not parse. The
            // kind it stands for decides what is lost, so a bad DTSTART is not mistaken for a
            // missing one.
            switch (unreadable(UnreadableValueMark::kindOf(icalproperty_get_xlicerror(property)))) {
            case Unreadable::Damages:
                fields.damaged = true;
                break;
            case Unreadable::DropsRepeat:
                fields.repeatUnreadable = true;
                break;
            case Unreadable::Ignored:
                break;
            }
            break;
        default:
            break;
        }
    }
    times.start = WrittenTime::of(startProperty);
    times.end = WrittenTime::of(endProperty);
    fields.uid = textOf(uid);
    const QString titleText = textOf(summary);
    const QString descriptionText = textOf(description);
    // "Easter" with the description "Public holiday" becomes "Easter : Public holiday".
    fields.title = descriptionText.isEmpty() ? titleText : titleText + QStringLiteral(" : ") + descriptionText;
    fields.allDay = times.allDay();
    // One unreadable part drops the whole repeat, whatever the order of the properties. A sound
    // RRULE beside a bad EXDATE gives repeats false and repeatUnreadable true, rather than a
    // series showing dates it should leave out.
    fields.repeats = written && !fields.repeatUnreadable;
    const auto unreadableTime = [](icalproperty *property, const icaltimetype &time) {
        // An end or RECURRENCE-ID that is absent or has no value is no damage. The start gets no
        // such allowance and is tested outright below.
        return property && icalproperty_get_value(property) && !isReadableTime(time);
    };
    fields.damaged = fields.damaged || !isReadableTime(times.start.time) ||
                     unreadableTime(endProperty, times.end.time) ||
                     unreadableTime(recurrenceID, timeAsWritten(recurrenceID));
    // Returns only after the UID, title and version are filled in, so a damaged event can still be
    // named.
    if (fields.damaged)
        return fields;
    const auto readAlone = [](const WrittenTime &time) { return dateNamingNoZone(time.time, time.zone.has_value()); };
    // Both times must be readable without a zone. If just one names a zone, both are kept as
    // written, because the span needs the two together.
    if (readAlone(times.start) && readAlone(times.end))
        fields.namingNoZone = times.span([&readAlone](const WrittenTime &time) { return *readAlone(time); });
    else
        fields.namingZones = std::make_shared<const EventTimes>(std::move(times));
    return fields;
}
