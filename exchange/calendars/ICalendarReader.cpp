#include "exchange/calendars/ICalendarReader.h"

#include "exchange/calendars/BoundedRecurrence.h"
#include "exchange/calendars/ExpansionBudget.h"
#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceRuleText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

namespace {

struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using OwnedComponent = std::unique_ptr<icalcomponent, ComponentFree>;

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

    CalendarDate date(icalproperty *property, const icaltimetype &time) const
    {
        if (icaltime_is_null_time(time))
            return {};
        if (time.is_date)
            return wallClock(time);
        if (icaltime_is_utc(time))
            return localDate(icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone()));
        icalparameter *zoneParameter =
            property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
        const char *zoneName = zoneParameter ? icalparameter_get_tzid(zoneParameter) : nullptr;
        if (!zoneName)
            return wallClock(time);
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
        icalproperty *property = icalcomponent_get_first_property(component, kind);
        if (!property)
            return {};
        const icalvalue *value = icalproperty_get_value(property);
        if (!value)
            return {};
        return date(property, icalvalue_get_datetime(value));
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

bool allDayComponent(icalcomponent *component)
{
    return icalcomponent_get_dtstart(component).is_date;
}

QString titleOf(icalcomponent *component)
{
    const QString summary = icalText(icalcomponent_get_summary(component));
    const QString description = icalText(icalcomponent_get_description(component));
    return description.isEmpty() ? summary : summary + QStringLiteral(" : ") + description;
}

// The start and end of a component as the model keeps them: the end of an
// all-day component is the end of the day before its exclusive end; without
// an end, a duration or nothing (one day, or the start) is taken.
struct Span
{
    CalendarDate start;
    CalendarDate end;
};

Span spanOf(icalcomponent *component, const TimeReader &times)
{
    Span span;
    span.start = times.date(component, ICAL_DTSTART_PROPERTY);
    if (span.start.isNull())
        return span;
    const bool allDay = allDayComponent(component);
    CalendarDate end = times.date(component, ICAL_DTEND_PROPERTY);
    if (end.isNull()) {
        if (icalproperty *duration = icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
            const int seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
            end = span.start.dateByAddingSeconds(seconds);
        } else {
            end = allDay ? span.start.dateByAddingDays(1) : span.start;
        }
    }
    if (allDay) {
        const CalendarDate lastDay = end.beginningOfDay().dateByAddingDays(-1);
        span.start = span.start.beginningOfDay();
        span.end = (lastDay < span.start ? span.start : lastDay).endOfDay();
    } else {
        span.end = end < span.start ? span.start : end;
    }
    return span;
}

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

// Everything of one UID: the series or single event and its changed
// occurrences.
struct ComponentGroup
{
    icalcomponent *master = nullptr;
    QList<icalcomponent *> overrides;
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

    void readCalendar(icalcomponent *calendar)
    {
        if (m_result.name.isEmpty())
            if (icalproperty *name = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); name)
                for (; name; name = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY))
                    if (qstrcmp(icalproperty_get_x_name(name), "X-WR-CALNAME") == 0) {
                        m_result.name = icalText(icalproperty_get_x(name)).trimmed();
                        break;
                    }
        const TimeReader times(calendar, m_result.unknownZones);
        QList<QString> order;
        QHash<QString, ComponentGroup> groups;
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            ++m_position;
            if (icalcomponent_count_errors(event) > 0 || !isDay(icalcomponent_get_dtstart(event))) {
                m_result.skipped.append(m_position);
                continue;
            }
            QString uid = icalText(icalcomponent_get_uid(event));
            if (uid.isEmpty())
                uid = QStringLiteral("#%1").arg(m_position);
            ComponentGroup &group = groups[uid];
            if (!group.position) {
                group.position = m_position;
                order.append(uid);
            }
            if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
                group.overrides.append(event);
            else if (!group.master)
                group.master = event;
            else
                m_result.skipped.append(m_position);
        }
        // At least one event a group: grown once, not event by event.
        m_result.events.reserve(m_result.events.size() + order.size());
        for (const QString &uid : order) {
            if (m_budget.stopped())
                return;
            readGroup(uid, groups.value(uid), times);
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
            for (icalcomponent *single : group.overrides)
                if (icalcomponent_get_status(single) != ICAL_STATUS_CANCELLED)
                    appendSingle(single, uid + u'/' + recurrenceKey(single), group.position, times);
            return;
        }
        const bool hasRule = icalcomponent_get_first_property(group.master, ICAL_RRULE_PROPERTY);
        if (!hasRule) {
            appendSingle(group.master, uid, group.position, times);
            return;
        }
        if (needsExpansion(group.master) || !futureChanges(group, times).isEmpty()) {
            expand(uid, group, times);
            return;
        }
        ImportedEvent event = single(group.master, uid, group.position, times);
        event.rule = modelRule(icalcomponent_get_first_property(group.master, ICAL_RRULE_PROPERTY), times);
        if (!event.rule) {
            expand(uid, group, times);
            return;
        }
        QList<CalendarDate> exceptions;
        for (icalproperty *exdate = icalcomponent_get_first_property(group.master, ICAL_EXDATE_PROPERTY); exdate;
             exdate = icalcomponent_get_next_property(group.master, ICAL_EXDATE_PROPERTY))
            exceptions.append(times.date(exdate, icalproperty_get_exdate(exdate)));
        for (icalcomponent *changed : group.overrides) {
            const CalendarDate original = times.date(changed, ICAL_RECURRENCEID_PROPERTY);
            if (icalcomponent_get_status(changed) == ICAL_STATUS_CANCELLED) {
                exceptions.append(original);
                continue;
            }
            const Span span = spanOf(changed, times);
            event.detached.append({original, span.start, span.end, titleOf(changed)});
        }
        event.rule->setExceptiondates(RecurrenceRule::normalizedExceptionDates(exceptions));
        m_result.events.append(event);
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
    static QMap<CalendarDate, icalcomponent *> futureChanges(const ComponentGroup &group, const TimeReader &times)
    {
        QMap<CalendarDate, icalcomponent *> changes;
        for (icalcomponent *changed : group.overrides) {
            icalproperty *original = icalcomponent_get_first_property(changed, ICAL_RECURRENCEID_PROPERTY);
            icalparameter *range = icalproperty_get_first_parameter(original, ICAL_RANGE_PARAMETER);
            if (range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE)
                changes.insert(times.date(changed, ICAL_RECURRENCEID_PROPERTY), changed);
        }
        return changes;
    }

    static QString recurrenceKey(icalcomponent *component)
    {
        return icalText(icaltime_as_ical_string(icalcomponent_get_recurrenceid(component)));
    }

    ImportedEvent single(icalcomponent *component, const QString &uid, int position, const TimeReader &times) const
    {
        ImportedEvent event;
        event.syncIdentifier = uid;
        event.title = titleOf(component);
        event.allDay = allDayComponent(component);
        const Span span = spanOf(component, times);
        event.start = span.start;
        event.end = span.end;
        event.position = position;
        return event;
    }

    void appendSingle(icalcomponent *component, const QString &uid, int position, const TimeReader &times)
    {
        m_result.events.append(single(component, uid, position, times));
    }

    // Every occurrence over the range as a single event of its own, changed
    // occurrences in place of those they change.
    void expand(const QString &uid, const ComponentGroup &group, const TimeReader &times)
    {
        ++m_result.expandedSeries;
        const ImportedEvent master = single(group.master, uid, group.position, times);
        const qint64 length = master.end.secondsSinceDate(master.start);
        QHash<QString, icalcomponent *> changed;
        for (icalcomponent *override : group.overrides)
            changed.insert(recurrenceKey(override), override);
        // Each change of this and later occurrences, as the later ones take it.
        QMap<CalendarDate, ImportedEvent> changesFromThen;
        for (const auto &[original, change] : futureChanges(group, times).asKeyValueRange())
            changesFromThen.insert(original, single(change, uid, group.position, times));

        const icaltimetype start = icalcomponent_get_dtstart(group.master);
        // Times of the occurrences as libical gives them, in the series' own
        // terms; they go through the same reading as the series' start.
        icalproperty *startProperty = icalcomponent_get_first_property(group.master, ICAL_DTSTART_PROPERTY);
        icalproperty *ruleProperty = icalcomponent_get_first_property(group.master, ICAL_RRULE_PROPERTY);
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
        for (icalproperty *rdate = icalcomponent_get_first_property(group.master, ICAL_RDATE_PROPERTY); rdate;
             rdate = icalcomponent_get_next_property(group.master, ICAL_RDATE_PROPERTY)) {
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
        for (icalproperty *exdate = icalcomponent_get_first_property(group.master, ICAL_EXDATE_PROPERTY); exdate;
             exdate = icalcomponent_get_next_property(group.master, ICAL_EXDATE_PROPERTY))
            exceptions.insert(times.date(exdate, icalproperty_get_exdate(exdate)));

        int copies = 0;
        for (const icaltimetype &occurrence : occurrences) {
            const CalendarDate at = times.date(startProperty, occurrence);
            if (exceptions.contains(at) || (master.allDay && exceptions.contains(at.beginningOfDay())))
                continue;
            const QString key = icalText(icaltime_as_ical_string(occurrence));
            ImportedEvent copy = master;
            copy.syncIdentifier = uid + u'/' + key;
            if (icalcomponent *override = changed.value(key)) {
                if (icalcomponent_get_status(override) == ICAL_STATUS_CANCELLED)
                    continue;
                copy = single(override, copy.syncIdentifier, group.position, times);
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
            m_result.events.append(copy);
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
    if (componentOpenings(bytes) > MostComponents) {
        result.refusal = QStringLiteral("more than %1 components").arg(MostComponents);
        return result;
    }
    OwnedComponent root(icalparser_parse_string(bytes.constData()));
    std::optional<CutText> cut;
    if (!root && (cut = closedAfterLastEvent(bytes)))
        root.reset(icalparser_parse_string(cut->text.constData()));
    if (!root) {
        result.refusal = QStringLiteral("not iCalendar text");
        return result;
    }
    CalendarReading reading(result, first, last, budget);
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        reading.readCalendar(root.get());
    } else {
        bool found = false;
        for (icalcomponent *calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             calendar; calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
            reading.readCalendar(calendar);
            found = true;
        }
        if (!found)
            result.refusal = QStringLiteral("not iCalendar text");
    }
    if (cut)
        reading.skipUnfinished(cut->unfinishedEvents);
    return result;
}
