#include "exchange/calendars/ICalendarReader.h"

#include "exchange/calendars/BoundedRecurrence.h"
#include "exchange/calendars/ComputerWallClock.h"
#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/ICalendarComponents.h"
#include "exchange/calendars/OwnDaysCheck.h"
#include "exchange/calendars/ParkedRules.h"
#include "exchange/calendars/RuleInstants.h"
#include "exchange/calendars/SeriesExpansion.h"
#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceRuleText.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <libical/ical.h>

#include <memory>

namespace {

QString icalText(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Rules the model holds: daily and slower, without times of day.
bool modelHolds(const icalrecurrencetype &rule)
{
    return rule.freq >= ICAL_DAILY_RECURRENCE && rule.freq <= ICAL_YEARLY_RECURRENCE && !hasRuleList(rule.by_hour) &&
           !hasRuleList(rule.by_minute) && !hasRuleList(rule.by_second);
}

// The day of this computer of the last occurrence a rule's end allows. The
// model ends a series with a day; the end is an instant, written as the
// last second of the last day where the series is (23:59:59 in New York is
// the next morning in Europe), so the day it falls on here is the last only
// where the occurrence of that day is not after it.
CalendarDate lastDayOfRule(const icaltimetype &until, icalcomponent *series, const TimeReader &times)
{
    const CalendarDate end = times.date(nullptr, until);
    const icaltimetype start = startAsWritten(series);
    if (start.is_date || until.is_date)
        return end.beginningOfDay();
    icalproperty *startProperty = icalcomponent_get_first_property(series, ICAL_DTSTART_PROPERTY);
    // Occurrences are as many days from their own wall-clock day here as
    // the start is.
    const int moved =
        times.date(startProperty, start).beginningOfDay().daysSinceDate(wallClockDate(start).beginningOfDay());
    const CalendarDate wallDay = end.beginningOfDay().dateByAddingDays(-moved);
    icaltimetype occurrence = start;
    occurrence.year = wallDay.yearOfCommonEra();
    occurrence.month = wallDay.monthOfYear();
    occurrence.day = wallDay.dayOfMonth();
    return times.date(startProperty, occurrence) > end ? end.beginningOfDay().dateBySubtractingOneDay()
                                                       : end.beginningOfDay();
}

std::optional<RecurrenceRule> modelRule(icalcomponent *series, const TimeReader &times)
{
    icalproperty *ruleProperty = icalcomponent_get_first_property(series, ICAL_RRULE_PROPERTY);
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
        read->setUntil(lastDayOfRule(rule.until, series, times));
    return read;
}

// A series the model cannot hold as one: more than one rule, added dates,
// or a rule more often than daily.
bool needsExpansion(icalcomponent *master)
{
    if (icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY))
        return true;
    if (icalcomponent_count_properties(master, ICAL_RRULE_PROPERTY) > 1)
        return true;
    return !modelHolds(icalproperty_get_rrule(icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY)));
}

bool refusesARule(icalcomponent *master)
{
    for (icalproperty *rule = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(master, ICAL_RRULE_PROPERTY))
        if (RuleInstants::refuses(icalproperty_get_rrule(rule)))
            return true;
    return false;
}

QString recurrenceKey(icalcomponent *component)
{
    return icalText(icaltime_as_ical_string(recurrenceIdAsWritten(component)));
}

bool isCancelled(icalcomponent *component)
{
    return icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED;
}

enum class Later { First, Second, Untold };

// Which of two copies of one event stands, as RFC 5546 has it: the one of
// the higher sequence, then the one written later; untold where they are
// the same in both or a copy does not say when it was written.
Later laterOf(const EventFields::Version &first, const EventFields::Version &second)
{
    if (first.sequence != second.sequence)
        return first.sequence > second.sequence ? Later::First : Later::Second;
    if (!first.stamp || !second.stamp || *first.stamp == *second.stamp)
        return Later::Untold;
    return *first.stamp > *second.stamp ? Later::First : Later::Second;
}

// The events of the calendars of one text, grouped by UID and brought into
// the model's terms; components are named by the line they start on.
class CalendarReading
{
public:
    CalendarReading(ImportedCalendar &result, const CalendarDate &first, const CalendarDate &last,
                    ExpansionBudget &budget)
        : m_result(result)
        , m_budget(budget)
        , m_first(first)
        , m_last(last)
        , m_expansion(first, last, budget)
    {
    }
    void readCalendar(const ReadCalendar &read)
    {
        icalcomponent *calendar = read.calendar;
        if (m_result.name.isEmpty())
            for (icalproperty *name = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); name;
                 name = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY))
                if (qstrcmp(icalproperty_get_x_name(name), "X-WR-CALNAME") == 0) {
                    m_result.name = icalText(icalproperty_get_x(name)).trimmed();
                    break;
                }
        const TimeReader times(calendar, m_unknownZones, m_clock);
        const OwnDaysCheck ownDays(times, m_first, m_last);
        // Mostly a group an event: made at their size, not grown (and moved)
        // step by step.
        QList<QString> order;
        order.reserve(read.events.size());
        QHash<QString, ComponentGroup> groups;
        groups.reserve(read.events.size());
        // Where each changed occurrence is among its group's, by its group
        // and the occurrence it changes.
        QHash<QString, qsizetype> changes;
        // Copies of the first event of a UID that their versions do not
        // tell apart, by UID.
        QHash<QString, int> untoldCopies;
        const auto untoldBeside = [&groups](const QString &uid, const ReadEvent &event) {
            const auto found = groups.constFind(uid);
            return found != groups.cend() && found->master &&
                   laterOf(found->master->fields.version, event.fields.version) == Later::Untold;
        };
        for (const ReadEvent &event : read.events) {
            if (event.fields.damaged) {
                m_result.skipped.append(event.line);
                continue;
            }
            if (event.fields.repeatUnreadable)
                m_result.droppedRules.append(event.line);
            const QString uid = event.fields.uid.isEmpty() ? QStringLiteral("#%1").arg(event.line) : event.fields.uid;
            // Copies of one event that their versions do not tell apart all
            // come in, each found again by its place among them: a feed may
            // give several events one UID.
            const QString key = !event.fields.changesOccurrence && untoldBeside(uid, event)
                                    ? uid + u'#' + QString::number(++untoldCopies[uid] + 1)
                                    : uid;
            ComponentGroup &group = groups[key];
            if (!group.line) {
                group.line = event.line;
                order.append(key);
            }
            if (event.fields.changesOccurrence)
                takeChange(group, event, changes, key + u'\n' + recurrenceKey(event.component));
            else
                takeMaster(group, event);
        }
        // At least one event a group: grown once, not event by event.
        m_result.events.reserve(m_result.events.size() + order.size());
        for (const QString &uid : order) {
            if (m_budget.stopped())
                return;
            readGroup(uid, *groups.constFind(uid), times, ownDays);
        }
    }

    void refuseZonesForCost(const QStringList &names)
    {
        for (const QString &name : names)
            m_unknownZones.refuseForCost(name);
    }

    // After the last calendar: events begun but never finished are skipped.
    void finish(const QList<int> &unfinishedEvents)
    {
        m_result.skipped.append(unfinishedEvents);
        m_result.unknownZones = m_unknownZones.names();
        m_result.costlyZones = m_unknownZones.costlyNames();
        // Each event once, however many copies its series gave.
        QSet<int> told;
        for (const ImportedEvent &event : std::as_const(m_result.events))
            if (event.endBeforeStart && !told.contains(event.position)) {
                told.insert(event.position);
                m_result.endsBeforeStarts.append(event.position);
            }
    }

private:
    // Of two copies of a series or single event, the later version stands.
    void takeMaster(ComponentGroup &group, const ReadEvent &event)
    {
        if (!group.master) {
            group.master = &event;
            return;
        }
        const bool later = laterOf(group.master->fields.version, event.fields.version) == Later::Second;
        m_result.replaced.append(later ? group.master->line : event.line);
        if (later)
            group.master = &event;
    }

    // Two copies of one changed occurrence cannot both stand: the later
    // version does, or else the one later in the text.
    void takeChange(ComponentGroup &group, const ReadEvent &event, QHash<QString, qsizetype> &changes,
                    const QString &change)
    {
        const auto known = changes.constFind(change);
        if (known == changes.cend()) {
            changes.insert(change, group.overrides.size());
            group.overrides.append(&event);
            return;
        }
        const ReadEvent *&kept = group.overrides[*known];
        const bool earlier = laterOf(kept->fields.version, event.fields.version) == Later::First;
        m_result.replaced.append(earlier ? event.line : kept->line);
        if (!earlier)
            kept = &event;
    }

    void takeWithoutRepeat(const QString &uid, const ComponentGroup &group, const TimeReader &times)
    {
        m_result.droppedRules.append(group.line);
        m_result.events.append(group.master->fields.asEvent(uid, group.line, times));
        takeChangesAlone(uid, group, times);
    }

    // Changed occurrences of no series here stand alone.
    void takeChangesAlone(const QString &uid, const ComponentGroup &group, const TimeReader &times)
    {
        for (const ReadEvent *single : group.overrides)
            if (!isCancelled(single->component))
                m_result.events.append(
                    single->fields.asEvent(uid + u'/' + recurrenceKey(single->component), group.line, times));
    }

    void readGroup(const QString &uid, const ComponentGroup &group, const TimeReader &times,
                   const OwnDaysCheck &ownDays)
    {
        if (!group.master) {
            takeChangesAlone(uid, group, times);
            return;
        }
        if (!group.master->fields.repeats) {
            m_result.events.append(group.master->fields.asEvent(uid, group.line, times));
            return;
        }
        icalcomponent *master = group.master->component;
        const ParkedRules::Unparked rules(master, group.master->rulesParked);
        // Parts the model does not combine (a day of the year in chosen
        // months), or that the standard gives no meaning together, would
        // give a series that never repeats: the event comes in without its
        // repeat, told, and its changed occurrences as events of their own.
        if (refusesARule(master)) {
            takeWithoutRepeat(uid, group, times);
            return;
        }
        std::optional<RecurrenceRule> rule;
        if (!needsExpansion(master) && group.changesFromThen(times).isEmpty() && ownDays.fallsOnItsOwnDays(master))
            rule = modelRule(master, times);
        if (!rule) {
            m_expansion.expand(uid, group, times, m_result);
            return;
        }
        ImportedEvent event = group.master->fields.asEvent(uid, group.line, times);
        QList<CalendarDate> exceptions;
        for (icalproperty *exdate = icalcomponent_get_first_property(master, ICAL_EXDATE_PROPERTY); exdate;
             exdate = icalcomponent_get_next_property(master, ICAL_EXDATE_PROPERTY)) {
            // A series may leave out a million dates: Cancel is heard among them.
            if (m_budget.stopped())
                return;
            exceptions.append(times.date(exdate, timeAsWritten(exdate)));
        }
        for (const ReadEvent *changed : group.overrides) {
            const CalendarDate original = group.original(*changed, times);
            if (isCancelled(changed->component)) {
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

    ImportedCalendar &m_result;
    ExpansionBudget &m_budget;
    CalendarDate m_first;
    CalendarDate m_last;
    SeriesExpansion m_expansion;
    UnknownZones m_unknownZones;
    // This computer's clock, read once for the reading.
    const ComputerWallClock m_clock;
};

// The text as UTF-8, which iCalendar is written in. Some programs write it
// in UTF-16 or UTF-32, with a byte order mark or without one (its first
// letter, the B of BEGIN, then shows the encoding), or put a UTF-8 mark
// before it: read as the text they hold, not as bytes that name no
// component.
QByteArray utf8Text(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes, u'B');
    if (!encoding || *encoding == QStringConverter::Latin1 || *encoding == QStringConverter::System)
        return bytes;
    if (*encoding == QStringConverter::Utf8)
        return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
    return QString(decoder.decode(bytes)).toUtf8();
}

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

} // namespace

ImportedCalendar ICalendarReader::read(const QByteArray &written, const CalendarDate &first, const CalendarDate &last,
                                       ExpansionBudget &budget)
{
    ImportedCalendar result;
    if (written.size() > LargestText) {
        result.refusal = QStringLiteral("larger than 64 MiB");
        return result;
    }
    const QByteArray bytes = utf8Text(written);
    // A cheap count before parsing: each component opens with a BEGIN line.
    const qsizetype components = componentOpenings(bytes);
    if (components > MostComponents) {
        result.refusal = QStringLiteral("more than %1 components").arg(MostComponents);
        return result;
    }
    const ParsedCalendars parsed(bytes, components, first, budget);
    if (!parsed.holdsCalendarData()) {
        result.refusal = QStringLiteral("no calendar data");
        result.refusalCode = DocumentErrorCode::NoCalendarData;
        return result;
    }
    CalendarReading reading(result, first, last, budget);
    reading.refuseZonesForCost(parsed.costlyZones());
    for (const ReadCalendar &calendar : parsed.calendars())
        reading.readCalendar(calendar);
    reading.finish(parsed.unfinishedEvents());
    result.droppedLines = parsed.droppedLines();
    result.datesLeftOutLines = parsed.datesLeftOutLines();
    if (result.events.isEmpty() && !parsed.unfinishedEvents().isEmpty()) {
        // Every event the text begins is left open: it is damaged, not empty.
        result.refusal = QStringLiteral("events left open");
        result.refusalCode = DocumentErrorCode::EventFileDamaged;
    }
    return result;
}
