#include "exchange/eventfile/EventFileRowParser.h"

#include "exchange/dates/PatternDateFormatter.h"
#include "exchange/eventfile/EventFileScanner.h"
#include "model/RecurrenceRuleText.h"

#include <QRegularExpression>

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
    QString rule = fields.at(ruleField).text;
    qsizetype next = ruleField + 1;
    if (!fields.at(ruleField).quoted && rule.startsWith(RulePrefix)) {
        while (next < fields.size() && !fields.at(next).quoted && !fields.at(next).text.startsWith(ExceptionsPrefix))
            rule += u',' + fields.at(next++).text;
    }
    const PatternDateFormatter dates(m_patterns.allDay, m_names, m_today);
    std::optional<RecurrenceRule> read = RecurrenceRuleText::ruleFromICalRepresentation(rule.trimmed(), dates);
    if (!read || read->frequencyKind() == RecurrenceFrequency::Unknown) {
        row.ruleRefused = true;
        return;
    }
    if (next < fields.size())
        RecurrenceRuleText::setFromICalRepOfExceptionDates(*read, fields.at(next).text.trimmed(), dates);
    row.rule = *read;
}
