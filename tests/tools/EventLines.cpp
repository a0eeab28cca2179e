/*
 * Reads an events file into a list of events, or stops at the first faulty line with a message.
 * parseEventLines splits the text and skips lines that say nothing; parseLine checks one line
 * field by field, and readDate accepts a day or time only in its exact form. A fault travels up as
 * the QString side of the variant, and the events read before it are dropped.
 */
#include "EventLines.h"

#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceRuleText.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr qsizetype DayLength = 8;
constexpr qsizetype TimeLength = 12;

bool allDigits(const QString &text)
{
    // True for an empty text as well; readDate's length checks turn that away.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// A day or a time written exactly as the file's forms have it, a real one
// (no 30 February, no hour 24).
CalendarDate readDate(const QString &text)
{
    if (!allDigits(text))
        return {};
    if (text.size() == DayLength) {
        const CalendarDate day = CalendarDate::dateWithDateOnlyString(text);
        // Writing the day back and comparing catches a date that parsing has shifted: if 20240230
        // came back as 20240301, the texts would differ and the result is null.
        return day.descriptionDateOnly() == text ? day : CalendarDate();
    }
    if (text.size() == TimeLength) {
        const CalendarDate time = CalendarDate::dateWithNoTimeZoneString(text);
        return time.descriptionNoTimeZone() == text ? time : CalendarDate();
    }
    return {};
}

std::variant<EventLine, QString> parseLine(const QString &line, int number)
{
    const QStringList fields = line.split(u'\t');
    const auto fault = [number](const QString &what) { return QStringLiteral("line %1: %2").arg(number).arg(what); };
    // A tab always separates, so a title can't hold one: in a line of three fields, a tab in the
    // title would push its tail into the rule field.
    if (fields.size() < 3 || fields.size() > 4)
        return fault(QStringLiteral("expected 3 or 4 tab-separated fields (start, end, title, rule), found %1")
                         .arg(fields.size()));
    EventLine event;
    event.lineNumber = number;
    event.start = readDate(fields[0]);
    if (event.start.isNull())
        return fault(QStringLiteral("the start \"%1\" is neither a day (YYYYMMDD) nor a time (YYYYMMDDHHMM)")
                         .arg(fields[0]));
    // readDate has let through only 8 or 12 characters, so the length alone tells a day from a
    // time.
    event.allDay = fields[0].size() == DayLength;
    if (fields[1].isEmpty()) {
        event.end = event.start;
    } else {
        event.end = readDate(fields[1]);
        // The equal length refuses a mixed pair such as 20240305 with 202403051400.
        if (event.end.isNull() || fields[1].size() != fields[0].size())
            return fault(QStringLiteral("the end \"%1\" is not a %2 like the start")
                             .arg(fields[1], event.allDay ? QStringLiteral("day (YYYYMMDD)")
                                                          : QStringLiteral("time (YYYYMMDDHHMM)")));
        // Equal ends pass: a one-day event may name its day twice.
        if (event.end < event.start)
            return fault(QStringLiteral("the end \"%1\" comes before the start \"%2\"").arg(fields[1], fields[0]));
    }
    event.title = fields[2];
    if (fields.size() == 4 && !fields[3].isEmpty()) {
        // The parsed rule is only a test; the event keeps the text as written.
        if (!RecurrenceRuleText::ruleFromICalRepresentation(fields[3], ICalendarDateFormatter()))
            return fault(QStringLiteral("\"%1\" is not an RRULE line with a FREQ part").arg(fields[3]));
        event.rule = fields[3];
    }
    return event;
}

} // namespace

std::variant<QList<EventLine>, QString> parseEventLines(const QString &text)
{
    QList<EventLine> events;
    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString line = lines.at(index);
        // Without this, a file with CRLF line ends would leave a carriage return in the last
        // field, the title or the rule.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // Skipped lines count too, so the number matches the one an editor shows.
        std::variant<EventLine, QString> parsed = parseLine(line, int(index + 1));
        if (const QString *fault = std::get_if<QString>(&parsed))
            return *fault;
        events.append(std::get<EventLine>(std::move(parsed)));
    }
    return events;
}
