#include "exchange/eventfile/EventFileRowParser.h"

#include "exchange/dates/PatternDateFormatter.h"
#include "exchange/eventfile/EventFileScanner.h"
#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRuleLimits.h"
#include "model/RecurrenceRuleText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace {

const QString RulePrefix = QStringLiteral("RRULE:");
const QString ExceptionsPrefix = QStringLiteral("EXDATE:");

std::optional<bool> allDayFlag(const QString &field)
{
    const QString flag = field.trimmed().toUpper();
    if (flag == QLatin1String("1") || flag == QLatin1String("YES"))
        return true;
    if (flag == QLatin1String("0") || flag == QLatin1String("NO"))
        return false;
    return std::nullopt;
}

std::optional<QColor> fillColour(const QString &field)
{
    static const QRegularExpression form(QStringLiteral("^#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})$"));
    const QRegularExpressionMatch match = form.match(field.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return QColor(match.captured(1).toInt(nullptr, 16), match.captured(2).toInt(nullptr, 16),
                  match.captured(3).toInt(nullptr, 16));
}

// The field at `index`, which `index` is left past. Old files wrote rules
// and their exception dates without quotes, so in the comma form they come
// split at their commas: a field that begins with `prefix`, unquoted, takes
// the unquoted fields after it back, up to one that begins with `until`.
QString fieldJoinedBack(const EventFileRecord &record, qsizetype &index, const QString &prefix, const QString &until)
{
    const QList<EventFileRecord::Field> &fields = record.fields;
    const EventFileRecord::Field &first = fields.at(index++);
    QString joined = first.text;
    if (record.delimiter != u',' || first.quoted || !joined.startsWith(prefix))
        return joined;
    for (; index < fields.size() && !fields.at(index).quoted && (until.isEmpty() || !fields.at(index).text.startsWith(until));
         ++index)
        joined += u',' + fields.at(index).text;
    return joined;
}

// The last day of a series whose end is written `value`: in the file's
// all-day pattern, that day; written as the standard writes it
// (20270405T015959Z), an instant, the last day whose occurrence is not after
// it, an end in UTC taken to this computer's clock as the iCalendar import
// takes it. None where it names no day.
std::optional<CalendarDate> lastDayOfSeries(const QString &value, const EventFileRow &row,
                                            const PatternDateFormatter &dates)
{
    if (const CalendarDate day = dates.dateFromString(value); !day.isNull())
        return day;
    CalendarDate end = ICalendarDateFormatter().dateFromString(value);
    if (end.isNull())
        return std::nullopt;
    if (value.endsWith(u'Z')) {
        const QDateTime instant(QDate(end.yearOfCommonEra(), end.monthOfYear(), end.dayOfMonth()),
                                QTime(end.hourOfDay(), end.minuteOfHour(), end.secondOfMinute()), QTimeZone::utc());
        end = CalendarDate::dateWithDate(instant);
    }
    const CalendarDate lastDay = end.beginningOfDay();
    if (row.allDay)
        return lastDay;
    const CalendarDate occurrence = lastDay.dateByAddingSeconds(row.start.secondsSinceDate(row.start.beginningOfDay()));
    return occurrence > end ? lastDay.dateBySubtractingOneDay() : lastDay;
}

// A rule part of times of the day: an event's rule repeats it at its own
// time, so a rule of several times a day would come in as once a day.
bool namesTimesOfDay(const QString &part)
{
    const QString name = part.section(u'=', 0, 0).trimmed().toUpper();
    return name == QLatin1String("BYHOUR") || name == QLatin1String("BYMINUTE") || name == QLatin1String("BYSECOND");
}

} // namespace

EventFileRowParser::EventFileRowParser(const EventDatePatterns &patterns, const QLocale &locale,
                                       const CalendarDate &today)
    : m_patterns(patterns)
    , m_names(locale)
    , m_today(today)
{
}

std::optional<EventFileRow> EventFileRowParser::parse(const EventFileRecord &record) const
{
    const QList<EventFileRecord::Field> &fields = record.fields;
    if (record.fault != EventFileRecord::Fault::None || fields.size() < 3)
        return std::nullopt;
    if (record.title.isEmpty() && !record.titleQuoted)
        return std::nullopt;
    const std::optional<bool> allDay = allDayFlag(fields.at(0).text);
    if (!allDay)
        return std::nullopt;
    EventFileRow row;
    row.line = record.line;
    row.title = record.title;
    row.allDay = *allDay;
    const DatePattern &pattern = row.allDay ? m_patterns.allDay : m_patterns.timed;
    row.start = pattern.parse(fields.at(1).text, m_names, m_today);
    row.end = pattern.parse(fields.at(2).text, m_names, m_today);
    if (row.start.isNull() || row.end.isNull())
        return std::nullopt;
    if (row.allDay) {
        row.start = row.start.beginningOfDay();
        row.end = row.end.endOfDay();
    }
    if (fields.size() > 3) {
        const QString &fifth = fields.at(3).text;
        if (fifth.startsWith(RulePrefix)) {
            readRule(record, 3, row);
        } else {
            if (fifth.size() > 1 && fifth.startsWith(u'#'))
                row.fill = fillColour(fifth);
            readRule(record, 4, row);
        }
    }
    return row;
}

void EventFileRowParser::readRule(const EventFileRecord &record, qsizetype ruleField, EventFileRow &row) const
{
    const QList<EventFileRecord::Field> &fields = record.fields;
    if (ruleField >= fields.size() || fields.at(ruleField).text.isEmpty())
        return;
    qsizetype next = ruleField;
    const QString rule = fieldJoinedBack(record, next, RulePrefix, ExceptionsPrefix).trimmed();
    if (!rule.startsWith(RulePrefix)
        || !RecurrenceRuleLimits::refusedPart(QStringView(rule).sliced(RulePrefix.size())).isNull()) {
        row.ruleRefused = true;
        return;
    }
    const PatternDateFormatter dates(m_patterns.allDay, m_names, m_today);
    // The end is read here, where the row's start is known; an end that
    // names no day refuses the rule rather than let it repeat for ever.
    QStringList parts = rule.mid(RulePrefix.size()).split(u';');
    if (std::any_of(parts.cbegin(), parts.cend(), namesTimesOfDay)) {
        row.ruleRefused = true;
        return;
    }
    std::optional<CalendarDate> lastDay;
    for (auto part = parts.begin(); part != parts.end();) {
        if (!part->startsWith(QLatin1String("UNTIL="), Qt::CaseInsensitive)) {
            ++part;
            continue;
        }
        lastDay = lastDayOfSeries(part->mid(6).trimmed().toUpper(), row, dates);
        if (!lastDay) {
            row.ruleRefused = true;
            return;
        }
        part = parts.erase(part);
    }
    std::optional<RecurrenceRule> read = RecurrenceRuleText::ruleFromICalRepresentation(RulePrefix + parts.join(u';'), dates);
    if (!read || read->frequencyKind() == RecurrenceFrequency::Unknown || RecurrenceExpansion::refuses(*read)) {
        row.ruleRefused = true;
        return;
    }
    if (lastDay)
        read->setUntil(*lastDay);
    if (next < fields.size())
        RecurrenceRuleText::setFromICalRepOfExceptionDates(*read, fieldJoinedBack(record, next, ExceptionsPrefix, {}).trimmed(),
                                                          dates);
    row.rule = *read;
}
