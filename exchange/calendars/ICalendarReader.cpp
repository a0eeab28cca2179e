#include "exchange/calendars/ICalendarReader.h"

#include "exchange/calendars/BoundedRecurrence.h"
#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/ICalendarComponentStream.h"
#include "exchange/calendars/LibicalOwned.h"
#include "exchange/calendars/NoValueMark.h"
#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceRuleText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QString icalText(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

CalendarDate wallClock(const icaltimetype &time)
{
    return CalendarDate(time.year, time.month, time.day, time.is_date ? 0 : time.hour, time.is_date ? 0 : time.minute,
                        time.is_date ? 0 : time.second);
}

// A date of this computer in the terms of a series' start, give or take
// the difference of their zones.
icaltimetype seriesTime(const CalendarDate &date, const icaltimetype &start)
{
    icaltimetype time = start;
    time.year = date.yearOfCommonEra();
    time.month = date.monthOfYear();
    time.day = date.dayOfMonth();
    time.hour = date.hourOfDay();
    time.minute = date.minuteOfHour();
    time.second = date.secondOfMinute();
    return time;
}

CalendarDate localDate(qint64 secondsSinceEpoch)
{
    return CalendarDate::dateWithDate(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, QTimeZone::utc()));
}

// A zone of the system's zone database. Qt reads any other name as a rule
// ("CEST" becomes a zone of its own name at UTC), so a name is only trusted
// when the database lists it or holds a file of that name ("CET", "EST").
QTimeZone systemZone(const QByteArray &name)
{
    const bool listed = QTimeZone::isTimeZoneIdAvailable(name) ||
                        (!name.contains("..") &&
                         QFileInfo(QStringLiteral("/usr/share/zoneinfo/") + QString::fromUtf8(name)).isFile());
    return listed ? QTimeZone(name) : QTimeZone();
}

// A day the calendar has: libical reads any numbers, 19900229 included.
bool isDay(const icaltimetype &time)
{
    return time.year >= CalendarDate::MinimumYear && time.year <= CalendarDate::MaximumYear &&
           QDate::isValid(time.year, time.month, time.day);
}

// The errors libical marked in a component and those inside it, but for a
// property written without a value ("DESCRIPTION:", as some calendar
// services write every event's unused texts): libical drops the property and
// marks that, while the event lacks nothing.
int damageMarks(icalcomponent *component)
{
    int marks = 0;
    for (icalproperty *mark = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); mark;
         mark = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY))
        if (!NoValueMark::isMark(icalproperty_get_xlicerror(mark)))
            ++marks;
    for (icalcomponent *inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        marks += damageMarks(inner);
    return marks;
}

// The zone a time property names, null for none.
const char *zoneOf(icalproperty *property)
{
    icalparameter *zoneParameter = property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    return zoneParameter ? icalparameter_get_tzid(zoneParameter) : nullptr;
}

// A time read without the calendar: one that names no zone (or is a date,
// or in UTC, or none); none for the others.
std::optional<CalendarDate> dateNamingNoZone(const icaltimetype &time, const char *zoneName)
{
    if (icaltime_is_null_time(time))
        return CalendarDate();
    if (time.is_date)
        return wallClock(time);
    if (icaltime_is_utc(time))
        return localDate(icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone()));
    if (!zoneName)
        return wallClock(time);
    return std::nullopt;
}

// A time as the text writes it, with the zone it names: kept apart from its
// component, it is read once the calendar's own zones are all known.
struct WrittenTime
{
    icaltimetype time = icaltime_null_time();
    std::optional<QByteArray> zone;

    // The null time for no property, or one without a value.
    static WrittenTime of(icalproperty *property)
    {
        WrittenTime written;
        const icalvalue *value = property ? icalproperty_get_value(property) : nullptr;
        if (!value)
            return written;
        written.time = icalvalue_get_datetime(value);
        if (const char *zone = zoneOf(property))
            written.zone = QByteArray(zone);
        return written;
    }

    const char *zoneName() const { return zone ? zone->constData() : nullptr; }
};

// Turns the times of one calendar into wall-clock dates of this computer,
// through the calendar's own zone definitions first, then the system's.
class TimeReader
{
public:
    TimeReader(icalcomponent *calendar, QStringList &unknownZones)
        : m_calendar(calendar)
        , m_unknownZones(unknownZones)
    {
    }

    CalendarDate date(icalproperty *property, const icaltimetype &time) const { return date(time, zoneOf(property)); }

    CalendarDate date(const WrittenTime &written) const { return date(written.time, written.zoneName()); }

    // `zoneName` is the time's TZID, null for none.
    CalendarDate date(const icaltimetype &time, const char *zoneName) const
    {
        if (const std::optional<CalendarDate> read = dateNamingNoZone(time, zoneName))
            return *read;
        if (icaltimezone *own = m_calendar ? icalcomponent_get_timezone(m_calendar, zoneName) : nullptr)
            return localDate(icaltime_as_timet_with_zone(time, own));
        const QTimeZone system = zoneNamed(QByteArray(zoneName));
        if (system.isValid()) {
            const QDateTime instant(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second),
                                    system);
            return CalendarDate::dateWithDate(instant);
        }
        if (!m_unknownZones.contains(icalText(zoneName)))
            m_unknownZones.append(icalText(zoneName));
        return wallClock(time);
    }

    CalendarDate date(icalcomponent *component, icalproperty_kind kind) const
    {
        return date(WrittenTime::of(icalcomponent_get_first_property(component, kind)));
    }

private:
    // Looking a name up in the zone database costs more than reading a time.
    QTimeZone zoneNamed(const QByteArray &name) const
    {
        auto known = m_zones.constFind(name);
        if (known == m_zones.cend())
            known = m_zones.insert(name, systemZone(name));
        return *known;
    }

    icalcomponent *m_calendar;
    QStringList &m_unknownZones;
    mutable QHash<QByteArray, QTimeZone> m_zones;
};

// Rules the model holds: daily and slower, without times of day.
bool modelHolds(const icalrecurrencetype &rule)
{
    return rule.freq >= ICAL_DAILY_RECURRENCE && rule.freq <= ICAL_YEARLY_RECURRENCE && !hasRuleList(rule.by_hour) &&
           !hasRuleList(rule.by_minute) && !hasRuleList(rule.by_second);
}

// The start and end of a component as the model keeps them: the end of an
// all-day component is the end of the day before its exclusive end; without
// an end, a duration or nothing (one day, or the start) is taken.
struct Span
{
    CalendarDate start;
    CalendarDate end;
};

// The times of an event component as written.
struct EventTimes
{
    WrittenTime start;
    WrittenTime end;
    std::optional<int> durationSeconds;

    bool allDay() const { return start.time.is_date; }

    // Each time through `readDate`, the end only for a start.
    template<class ReadDate>
    Span span(ReadDate readDate) const
    {
        Span span;
        span.start = readDate(start);
        if (span.start.isNull())
            return span;
        CalendarDate last = readDate(end);
        if (last.isNull()) {
            if (durationSeconds)
                last = span.start.dateByAddingSeconds(*durationSeconds);
            else
                last = allDay() ? span.start.dateByAddingDays(1) : span.start;
        }
        if (allDay()) {
            const CalendarDate lastDay = last.beginningOfDay().dateByAddingDays(-1);
            span.start = span.start.beginningOfDay();
            span.end = (lastDay < span.start ? span.start : lastDay).endOfDay();
        } else {
            span.end = last < span.start ? span.start : last;
        }
        return span;
    }
};

// What an event component says of itself, read in one walk over its
// properties (the first of each kind counts).
struct EventFields
{
    QString uid;
    QString title;
    bool allDay = false;
    bool repeats = false;
    bool changesOccurrence = false;
    // Marked by libical as damaged, or starting on a day there is not.
    bool damaged = false;
    // Read at once where the times name no zone; otherwise when the
    // calendar's zones are known (they may come after its events), and
    // kept apart till then, as few events' are.
    std::optional<Span> namingNoZone;
    std::shared_ptr<const EventTimes> namingZones;

    Span span(const TimeReader &times) const
    {
        if (namingNoZone)
            return *namingNoZone;
        return namingZones->span([&times](const WrittenTime &time) { return times.date(time); });
    }

    static EventFields of(icalcomponent *event)
    {
        EventFields fields;
        EventTimes times;
        icalproperty *startProperty = nullptr;
        icalproperty *endProperty = nullptr;
        const char *summary = nullptr;
        const char *description = nullptr;
        const char *uid = nullptr;
        for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
            switch (icalproperty_isa(property)) {
            case ICAL_DTSTART_PROPERTY:
                startProperty = startProperty ? startProperty : property;
                break;
            case ICAL_DTEND_PROPERTY:
                endProperty = endProperty ? endProperty : property;
                break;
            case ICAL_DURATION_PROPERTY:
                if (!times.durationSeconds)
                    times.durationSeconds = icaldurationtype_as_int(icalproperty_get_duration(property));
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
                fields.repeats = true;
                break;
            case ICAL_RECURRENCEID_PROPERTY:
                fields.changesOccurrence = true;
                break;
            default:
                break;
            }
        }
        times.start = WrittenTime::of(startProperty);
        times.end = WrittenTime::of(endProperty);
        fields.uid = icalText(uid);
        const QString titleText = icalText(summary);
        const QString descriptionText = icalText(description);
        fields.title = descriptionText.isEmpty() ? titleText : titleText + QStringLiteral(" : ") + descriptionText;
        fields.allDay = times.allDay();
        fields.damaged = damageMarks(event) > 0 || !isDay(times.start.time);
        if (fields.damaged)
            return fields;
        const auto readAlone = [](const WrittenTime &time) { return dateNamingNoZone(time.time, time.zoneName()); };
        if (readAlone(times.start) && readAlone(times.end))
            fields.namingNoZone = times.span([&readAlone](const WrittenTime &time) { return *readAlone(time); });
        else
            fields.namingZones = std::make_shared<const EventTimes>(std::move(times));
        return fields;
    }
};

std::optional<RecurrenceRule> modelRule(icalproperty *ruleProperty, const TimeReader &times)
{
    const icalrecurrencetype rule = icalproperty_get_rrule(ruleProperty);
    QStringList parts;
    bool weekStartGiven = false;
    const QString written = icalText(icalproperty_get_value_as_string(ruleProperty));
    for (const QString &part : written.split(u';', Qt::SkipEmptyParts)) {
        if (part.startsWith(QStringLiteral("UNTIL="), Qt::CaseInsensitive))
            continue;
        weekStartGiven = weekStartGiven || part.startsWith(QStringLiteral("WKST="), Qt::CaseInsensitive);
        parts.append(part);
    }
    // The standard's week start; the model's own default is Sunday.
    if (!weekStartGiven)
        parts.append(QStringLiteral("WKST=MO"));
    std::optional<RecurrenceRule> read = RecurrenceRuleText::ruleFromICalRepresentation(
        QStringLiteral("RRULE:") + parts.join(u';'), ICalendarDateFormatter());
    if (read && !icaltime_is_null_time(rule.until))
        read->setUntil(times.date(nullptr, rule.until).beginningOfDay());
    return read;
}

// An event component of a calendar as read: its fields, and the component
// itself where a series or a changed occurrence needs more of it (its rule,
// dates, status); the others are freed as soon as they are read.
struct ReadEvent
{
    EventFields fields;
    icalcomponent *component = nullptr;
};

// One calendar of the text: its component, holding its zones and the event
// components kept, and its events in the text's order.
struct ReadCalendar
{
    icalcomponent *calendar = nullptr;
    QList<ReadEvent> events;
};

// Everything of one UID: the series or single event and its changed
// occurrences.
struct ComponentGroup
{
    const ReadEvent *master = nullptr;
    QList<const ReadEvent *> overrides;
    int position = 0;
};

class CalendarReading
{
public:
    CalendarReading(ImportedCalendar &result, const CalendarDate &first, const CalendarDate &last,
                    ExpansionBudget &budget)
        : m_result(result)
        , m_first(first)
        , m_last(last)
        , m_budget(budget)
    {
    }

    void readCalendar(const ReadCalendar &read)
    {
        icalcomponent *calendar = read.calendar;
        if (m_result.name.isEmpty())
            if (icalproperty *name = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); name)
                for (; name; name = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY))
                    if (qstrcmp(icalproperty_get_x_name(name), "X-WR-CALNAME") == 0) {
                        m_result.name = icalText(icalproperty_get_x(name)).trimmed();
                        break;
                    }
        const TimeReader times(calendar, m_result.unknownZones);
        // Mostly a group an event: made at their size, not grown (and moved)
        // step by step.
        QList<QString> order;
        order.reserve(read.events.size());
        QHash<QString, ComponentGroup> groups;
        groups.reserve(read.events.size());
        for (const ReadEvent &event : read.events) {
            ++m_position;
            if (event.fields.damaged) {
                m_result.skipped.append(m_position);
                continue;
            }
            QString uid = event.fields.uid;
            if (uid.isEmpty())
                uid = QStringLiteral("#%1").arg(m_position);
            ComponentGroup &group = groups[uid];
            if (!group.position) {
                group.position = m_position;
                order.append(uid);
            }
            if (event.fields.changesOccurrence)
                group.overrides.append(&event);
            else if (!group.master)
                group.master = &event;
            else
                m_result.skipped.append(m_position);
        }
        // At least one event a group: grown once, not event by event.
        m_result.events.reserve(m_result.events.size() + order.size());
        for (const QString &uid : order) {
            if (m_budget.stopped())
                return;
            readGroup(uid, *groups.constFind(uid), times);
        }
    }

    // Events begun but not finished, after the last one read.
    void skipUnfinished(int count)
    {
        for (; count > 0; --count)
            m_result.skipped.append(++m_position);
    }

private:
    void readGroup(const QString &uid, const ComponentGroup &group, const TimeReader &times)
    {
        if (!group.master) {
            // Changed occurrences whose series is not here stand alone.
            for (const ReadEvent *single : group.overrides)
                if (icalcomponent_get_status(single->component) != ICAL_STATUS_CANCELLED)
                    appendSingle(single->fields, uid + u'/' + recurrenceKey(single->component), group.position,
                                 times);
            return;
        }
        if (!group.master->fields.repeats) {
            appendSingle(group.master->fields, uid, group.position, times);
            return;
        }
        icalcomponent *master = group.master->component;
        if (needsExpansion(master) || !futureChanges(group, times).isEmpty()) {
            expand(uid, group, times);
            return;
        }
        std::optional<RecurrenceRule> rule =
            modelRule(icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY), times);
        if (!rule) {
            expand(uid, group, times);
            return;
        }
        ImportedEvent event = single(group.master->fields, uid, group.position, times);
        QList<CalendarDate> exceptions;
        for (icalproperty *exdate = icalcomponent_get_first_property(master, ICAL_EXDATE_PROPERTY); exdate;
             exdate = icalcomponent_get_next_property(master, ICAL_EXDATE_PROPERTY))
            exceptions.append(times.date(exdate, icalproperty_get_exdate(exdate)));
        for (const ReadEvent *changed : group.overrides) {
            const CalendarDate original = times.date(changed->component, ICAL_RECURRENCEID_PROPERTY);
            if (icalcomponent_get_status(changed->component) == ICAL_STATUS_CANCELLED) {
                exceptions.append(original);
                continue;
            }
            const Span span = changed->fields.span(times);
            event.detached.append({original, span.start, span.end, changed->fields.title});
        }
        rule->setExceptiondates(RecurrenceRule::normalizedExceptionDates(exceptions));
        event.rule = std::make_shared<const RecurrenceRule>(std::move(*rule));
        m_result.events.append(std::move(event));
    }

    static bool needsExpansion(icalcomponent *master)
    {
        if (icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY))
            return true;
        if (icalcomponent_count_properties(master, ICAL_RRULE_PROPERTY) > 1)
            return true;
        return !modelHolds(icalproperty_get_rrule(icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY)));
    }

    // A date of this computer in the terms of a series' start (its zone's
    // wall clock), moved by `slack` for a change of offset near it.
    static icaltimetype inSeriesTerms(const CalendarDate &date, qint64 slack, icalproperty *startProperty,
                                      const icaltimetype &start, const TimeReader &times)
    {
        const CalendarDate moved = date.dateByAddingSeconds(slack);
        if (start.is_date)
            return seriesTime(moved, start);
        const qint64 offset = times.date(startProperty, seriesTime(moved, start)).secondsSinceDate(moved);
        return seriesTime(moved.dateByAddingSeconds(-offset), start);
    }

    // Changed occurrences that change all later ones too, by their original
    // start. The model's series has no such change, so their series come in
    // as copies.
    static QMap<CalendarDate, const ReadEvent *> futureChanges(const ComponentGroup &group, const TimeReader &times)
    {
        QMap<CalendarDate, const ReadEvent *> changes;
        for (const ReadEvent *changed : group.overrides) {
            icalproperty *original = icalcomponent_get_first_property(changed->component, ICAL_RECURRENCEID_PROPERTY);
            icalparameter *range = icalproperty_get_first_parameter(original, ICAL_RANGE_PARAMETER);
            if (range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE)
                changes.insert(times.date(changed->component, ICAL_RECURRENCEID_PROPERTY), changed);
        }
        return changes;
    }

    static QString recurrenceKey(icalcomponent *component)
    {
        return icalText(icaltime_as_ical_string(icalcomponent_get_recurrenceid(component)));
    }

    static ImportedEvent single(const EventFields &fields, const QString &uid, int position, const TimeReader &times)
    {
        ImportedEvent event;
        event.syncIdentifier = uid;
        event.title = fields.title;
        event.allDay = fields.allDay;
        const Span span = fields.span(times);
        event.start = span.start;
        event.end = span.end;
        event.position = position;
        return event;
    }

    void appendSingle(const EventFields &fields, const QString &uid, int position, const TimeReader &times)
    {
        m_result.events.append(single(fields, uid, position, times));
    }

    // Every occurrence over the range as a single event of its own, changed
    // occurrences in place of those they change.
    void expand(const QString &uid, const ComponentGroup &group, const TimeReader &times)
    {
        ++m_result.expandedSeries;
        const ImportedEvent master = single(group.master->fields, uid, group.position, times);
        const qint64 length = master.end.secondsSinceDate(master.start);
        QHash<QString, const ReadEvent *> changed;
        for (const ReadEvent *override : group.overrides)
            changed.insert(recurrenceKey(override->component), override);
        // Each change of this and later occurrences, as the later ones take it.
        QMap<CalendarDate, ImportedEvent> changesFromThen;
        for (const auto &[original, change] : futureChanges(group, times).asKeyValueRange())
            changesFromThen.insert(original, single(change->fields, uid, group.position, times));

        icalcomponent *series = group.master->component;
        const icaltimetype start = icalcomponent_get_dtstart(series);
        // Times of the occurrences as libical gives them, in the series' own
        // terms; they go through the same reading as the series' start.
        icalproperty *startProperty = icalcomponent_get_first_property(series, ICAL_DTSTART_PROPERTY);
        icalproperty *ruleProperty = icalcomponent_get_first_property(series, ICAL_RRULE_PROPERTY);
        const int mostCopies = std::min(ICalendarReader::MostCopies, m_budget.copiesLeft());
        bool cut = false;
        QList<icaltimetype> occurrences;
        {
            BoundedRecurrence instants(icalproperty_get_rrule(ruleProperty), start,
                                       inSeriesTerms(m_first.dateByAddingSeconds(-length), -3600, startProperty, start, times),
                                       inSeriesTerms(m_last.endOfDay(), 3600, startProperty, start, times), m_budget);
            for (icaltimetype next = instants.next(); !icaltime_is_null_time(next); next = instants.next()) {
                const CalendarDate at = times.date(startProperty, next);
                if (at > m_last.endOfDay())
                    break;
                if (at.dateByAddingSeconds(length) < m_first)
                    continue;
                if (occurrences.size() >= mostCopies) {
                    cut = true;
                    break;
                }
                occurrences.append(next);
            }
            cut = cut || instants.cut();
        }
        for (icalproperty *rdate = icalcomponent_get_first_property(series, ICAL_RDATE_PROPERTY); rdate;
             rdate = icalcomponent_get_next_property(series, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype added = icalproperty_get_rdate(rdate);
            if (icaltime_is_null_time(added.time))
                continue;
            if (occurrences.size() >= mostCopies) {
                cut = true;
                break;
            }
            occurrences.append(added.time);
        }
        // Each copy is looked up: a list would cost copies times exceptions.
        QSet<CalendarDate> exceptions;
        for (icalproperty *exdate = icalcomponent_get_first_property(series, ICAL_EXDATE_PROPERTY); exdate;
             exdate = icalcomponent_get_next_property(series, ICAL_EXDATE_PROPERTY))
            exceptions.insert(times.date(exdate, icalproperty_get_exdate(exdate)));

        int copies = 0;
        for (const icaltimetype &occurrence : occurrences) {
            const CalendarDate at = times.date(startProperty, occurrence);
            if (exceptions.contains(at) || (master.allDay && exceptions.contains(at.beginningOfDay())))
                continue;
            const QString key = icalText(icaltime_as_ical_string(occurrence));
            ImportedEvent copy = master;
            copy.syncIdentifier = uid + u'/' + key;
            if (const ReadEvent *override = changed.value(key)) {
                if (icalcomponent_get_status(override->component) == ICAL_STATUS_CANCELLED)
                    continue;
                copy = single(override->fields, copy.syncIdentifier, group.position, times);
            } else {
                // From a change of this and later occurrences on, each is moved
                // and retitled as that change moved and retitled its own.
                const auto future = changesFromThen.upperBound(at);
                const bool changedFromThen = future != changesFromThen.cbegin();
                const ImportedEvent &pattern = changedFromThen ? std::prev(future).value() : master;
                const CalendarDate patternOriginal = changedFromThen ? std::prev(future).key() : master.start;
                const qint64 patternLength = pattern.end.secondsSinceDate(pattern.start);
                const CalendarDate moved = at.dateByAddingSeconds(pattern.start.secondsSinceDate(patternOriginal));
                const CalendarDate movedEnd = moved.dateByAddingSeconds(patternLength);
                copy.title = pattern.title;
                copy.allDay = pattern.allDay;
                copy.start = pattern.allDay ? moved.beginningOfDay() : moved;
                copy.end = pattern.allDay ? movedEnd.endOfDay() : movedEnd;
            }
            m_result.events.append(std::move(copy));
            ++copies;
        }
        m_budget.spendCopies(copies);
        if (cut)
            m_result.cutSeries.append({group.position, copies});
    }

    ImportedCalendar &m_result;
    CalendarDate m_first;
    CalendarDate m_last;
    ExpansionBudget &m_budget;
    int m_position = 0;
};

// How often "BEGIN:" appears, in any case, without an upper-case copy of
// the whole text.
qsizetype componentOpenings(QByteArrayView text)
{
    constexpr qsizetype Begin = 5;
    qsizetype count = 0;
    for (qsizetype colon = text.indexOf(':'); colon >= 0; colon = text.indexOf(':', colon + 1))
        if (colon >= Begin && qstrnicmp(text.data() + colon - Begin, "BEGIN", Begin) == 0)
            ++count;
    return count;
}

// Text whose end was lost (a copy or download stopped midway): its part up
// to the end of its last complete event, closed, and how many events begun
// after that are lost.
struct CutText
{
    QByteArray text;
    int unfinishedEvents = 0;
};

std::optional<CutText> closedAfterLastEvent(const QByteArray &bytes)
{
    const QByteArray upper = bytes.toUpper();
    const QByteArray lastEnd = "END:VEVENT";
    const qsizetype end = upper.lastIndexOf(lastEnd);
    if (end < 0 || !upper.contains("BEGIN:VCALENDAR"))
        return std::nullopt;
    CutText cut;
    cut.text = bytes.left(end + lastEnd.size()) + "\r\nEND:VCALENDAR\r\n";
    cut.unfinishedEvents = int(upper.mid(end).count("BEGIN:VEVENT"));
    return cut;
}

// The calendars of a text, parsed a component at a time: each event is read
// as soon as libical has it, and only those of series are kept, so that the
// events of a large file never all live at once as libical's components.
// Text with top-level components other than calendars is parsed again whole,
// for the calendars among them.
class ParsedCalendars
{
public:
    // `components` bounds how many events the text holds.
    ParsedCalendars(const QByteArray &text, qsizetype components)
    {
        // Grown once: each growth would copy every event read so far.
        m_pendingEvents.reserve(components);
        ICalendarComponentStream::parse(text, {[this](icalcomponent *inner) { takeInner(OwnedComponent(inner)); },
                                               [this](icalcomponent *top) { takeTopLevel(OwnedComponent(top)); }});
        // Those of a top-level component the text never ends.
        m_pendingEvents.clear();
        m_pendingKept.clear();
        const bool onlyCalendars = std::all_of(m_topLevel.cbegin(), m_topLevel.cend(), [](const OwnedComponent &top) {
            return icalcomponent_isa(top.get()) == ICAL_VCALENDAR_COMPONENT;
        });
        if (!onlyCalendars)
            readWhole(text);
    }
    ParsedCalendars(const ParsedCalendars &) = delete;
    ParsedCalendars &operator=(const ParsedCalendars &) = delete;

    // No component of the text was complete.
    bool empty() const { return m_topLevel.empty(); }
    const QList<ReadCalendar> &calendars() const { return m_calendars; }

private:
    void takeInner(OwnedComponent component)
    {
        if (icalcomponent_isa(component.get()) != ICAL_VEVENT_COMPONENT) {
            m_pendingKept.push_back(std::move(component));
            return;
        }
        ReadEvent event{EventFields::of(component.get())};
        if (!event.fields.damaged && (event.fields.repeats || event.fields.changesOccurrence)) {
            event.component = component.get();
            m_pendingKept.push_back(std::move(component));
        }
        m_pendingEvents.append(std::move(event));
    }

    // The calendar takes its zones and kept events back, where a parse of
    // the whole text has them: times are read through its zones, a series'
    // start through its parent's.
    void takeTopLevel(OwnedComponent top)
    {
        for (OwnedComponent &kept : m_pendingKept)
            icalcomponent_add_component(top.get(), kept.release());
        m_pendingKept.clear();
        m_calendars.append({top.get(), std::exchange(m_pendingEvents, {})});
        m_topLevel.push_back(std::move(top));
    }

    // As the calendars were found before the text was parsed a component at
    // a time: the root itself, or its calendars.
    void readWhole(const QByteArray &text)
    {
        m_calendars.clear();
        m_topLevel.clear();
        OwnedComponent root(icalparser_parse_string(text.constData()));
        if (!root)
            return;
        if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT)
            readAttached(root.get());
        else
            for (icalcomponent *calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
                 calendar; calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
                readAttached(calendar);
        m_topLevel.push_back(std::move(root));
    }

    void readAttached(icalcomponent *calendar)
    {
        ReadCalendar read{calendar, {}};
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
            read.events.append({EventFields::of(event), event});
        m_calendars.append(std::move(read));
    }

    std::vector<OwnedComponent> m_topLevel;
    QList<ReadCalendar> m_calendars;
    // Of the top-level component being parsed.
    QList<ReadEvent> m_pendingEvents;
    std::vector<OwnedComponent> m_pendingKept;
};

} // namespace

ImportedCalendar ICalendarReader::read(const QByteArray &bytes, const CalendarDate &first, const CalendarDate &last,
                                       ExpansionBudget &budget)
{
    ImportedCalendar result;
    if (bytes.size() > LargestText) {
        result.refusal = QStringLiteral("larger than 64 MiB");
        return result;
    }
    // A cheap count before parsing: each component opens with a BEGIN line.
    const qsizetype components = componentOpenings(bytes);
    if (components > MostComponents) {
        result.refusal = QStringLiteral("more than %1 components").arg(MostComponents);
        return result;
    }
    std::optional<ParsedCalendars> parsed(std::in_place, bytes, components);
    std::optional<CutText> cut;
    if (parsed->empty() && (cut = closedAfterLastEvent(bytes)))
        parsed.emplace(cut->text, components);
    if (parsed->empty()) {
        result.refusal = NoWholeCalendar;
        return result;
    }
    CalendarReading reading(result, first, last, budget);
    for (const ReadCalendar &calendar : parsed->calendars())
        reading.readCalendar(calendar);
    if (parsed->calendars().isEmpty())
        result.refusal = NoWholeCalendar;
    if (cut)
        reading.skipUnfinished(cut->unfinishedEvents);
    return result;
}
