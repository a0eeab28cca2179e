/*
 * Answers one line of text with the days a recurrence rule gives. The fields are checked from left
 * to right, and the first that can't be read ends the work with an "error: " text; the rule, with
 * any exception dates put into it, then goes to the expansion.
 */
#include "ExpandRuleLine.h"

#include "model/ICalendarDateFormatter.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRuleText.h"

#include <QStringList>

namespace {

// In the order of the line's first three fields, since one index serves both.
const char *const FieldNames[] = {"calendar start", "calendar end", "event start"};

} // namespace

QString expandRuleLine(const QString &line)
{
    const QStringList fields = line.split(u'\t');
    if (fields.size() < 4 || fields.size() > 5)
        return QStringLiteral("error: expected 4 or 5 tab-separated fields, found %1").arg(fields.size());

    CalendarDate days[3];
    for (int i = 0; i < 3; ++i) {
        days[i] = CalendarDate::dateWithDateOnlyString(fields[i]);
        if (days[i].isNull())
            return QStringLiteral("error: %1 \"%2\" is not a YYYYMMDD day").arg(QLatin1String(FieldNames[i]), fields[i]);
    }
    const ICalendarDateFormatter formatter;
    std::optional<RecurrenceRule> rule = RecurrenceRuleText::ruleFromICalRepresentation(fields[3], formatter);
    if (!rule)
        return QStringLiteral("error: \"%1\" is not an RRULE line with a FREQ part").arg(fields[3]);
    // Adds the exception dates to the rule itself, so this must come before the expansion.
    if (fields.size() == 5 && !RecurrenceRuleText::setFromICalRepOfExceptionDates(*rule, fields[4], formatter))
        return QStringLiteral("error: \"%1\" is not an EXDATE line").arg(fields[4]);

    // The event start goes first here, though it is the third field of the line.
    const RecurrenceExpansion::Result result = RecurrenceExpansion::recurrenceDates(*rule, days[2], days[0], days[1]);
    // No list at all differs from an empty list, which joins to an empty string.
    if (!result.dates)
        return QStringLiteral("nil");
    QStringList texts;
    for (const CalendarDate &date : *result.dates)
        texts.append(date.descriptionDateOnly());
    return texts.join(u' ');
}
