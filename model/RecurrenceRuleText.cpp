#include "model/RecurrenceRuleText.h"

#include "model/LeadingNumber.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

const QString RulePrefix = QStringLiteral("RRULE:");
const QString ExceptionsPrefix = QStringLiteral("EXDATE:");

// The number a piece of text starts with (leadingNumber), the nearest int
// where it is larger.
int leadingInteger(QStringView text, qsizetype *end = nullptr)
{
    return int(std::clamp<qint64>(leadingNumber(text, end), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

QList<int> integerList(const QString &value)
{
    QList<int> numbers;
    for (const QString &piece : value.split(u','))
        numbers.append(leadingInteger(piece));
    return numbers;
}

QString joinedNumbers(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    return texts.join(u',');
}

QList<RecurrenceByday> bydayList(const QString &value)
{
    QList<RecurrenceByday> items;
    for (const QString &piece : value.split(u',')) {
        const QString item = piece.trimmed();
        qsizetype nameStart = 0;
        const int ordinal = leadingInteger(item, &nameStart);
        const int day = CalendarDate::dayStringToInt(item.mid(nameStart));
        if (day >= 0)
            items.append({day, ordinal});
    }
    return items;
}

QString bydayText(const QList<RecurrenceByday> &items)
{
    QStringList texts;
    for (const RecurrenceByday &item : items) {
        const QString name = CalendarDate::intToICalDayString(item.day);
        if (!name.isNull())
            texts.append(item.ordinal != 0 ? QString::number(item.ordinal) + name : name);
    }
    return texts.join(u',');
}

void appendListPart(QString &line, const char *name, const QList<int> &numbers)
{
    if (!numbers.isEmpty())
        line += u';' + QLatin1String(name) + u'=' + joinedNumbers(numbers);
}

} // namespace

QString RecurrenceRuleText::iCalRepresentation(const RecurrenceRule &rule, const RecurrenceDateFormatter &formatter)
{
    if (!rule.recurs())
        return {};
    QString line = RulePrefix + QStringLiteral("FREQ=") + rule.frequency().toUpper();
    if (rule.interval().value_or(0) > 0)
        line += QStringLiteral(";INTERVAL=") + QString::number(*rule.interval());
    // A count below 1 leaves the event alone here, as COUNT=1 does everywhere.
    if (const std::optional<int> count = rule.count())
        line += QStringLiteral(";COUNT=") + QString::number(std::max(1, *count));
    else if (!rule.until().isNull())
        line += QStringLiteral(";UNTIL=") + formatter.stringFromDate(rule.until());
    if (const QString byday = bydayText(rule.byday()); !byday.isEmpty())
        line += QStringLiteral(";BYDAY=") + byday;
    appendListPart(line, "BYMONTH", rule.bymonth());
    appendListPart(line, "BYMONTHDAY", rule.bymonthday());
    appendListPart(line, "BYYEARDAY", rule.byyearday());
    appendListPart(line, "BYWEEKNO", rule.byweeknumber());
    appendListPart(line, "BYSETPOS", rule.bysetpos());
    // Always written: a rule without one means Sunday here, Monday elsewhere.
    line += QStringLiteral(";WKST=") + CalendarDate::intToICalDayString(rule.effectiveWeekStartDay());
    return line;
}

bool RecurrenceRuleText::setFromICalRepresentation(RecurrenceRule &rule, const QString &text,
                                                   const RecurrenceDateFormatter &formatter)
{
    if (!text.startsWith(RulePrefix))
        return false;
    for (const QString &piece : text.mid(RulePrefix.size()).split(u';')) {
        const QStringList nameAndValue = piece.split(u'=');
        if (nameAndValue.size() < 2)
            continue;
        const QString name = nameAndValue[0].toUpper();
        const QString value = nameAndValue[1].toUpper();
        if (name == QLatin1String("FREQ")) {
            rule.setFrequency(value);
        } else if (name == QLatin1String("INTERVAL")) {
            rule.setInterval(leadingInteger(value));
        } else if (name == QLatin1String("COUNT")) {
            rule.setCount(leadingInteger(value));
        } else if (name == QLatin1String("UNTIL")) {
            if (const CalendarDate until = formatter.dateFromString(value); !until.isNull())
                rule.setUntil(until);
        } else if (name == QLatin1String("BYDAY")) {
            if (const QList<RecurrenceByday> items = bydayList(value); !items.isEmpty())
                rule.setByday(items);
        } else if (name == QLatin1String("BYMONTH")) {
            rule.setBymonth(integerList(value));
        } else if (name == QLatin1String("BYMONTHDAY")) {
            rule.setBymonthday(integerList(value));
        } else if (name == QLatin1String("BYYEARDAY")) {
            rule.setByyearday(integerList(value));
        } else if (name == QLatin1String("BYWEEKNO")) {
            rule.setByweeknumber(integerList(value));
        } else if (name == QLatin1String("BYSETPOS")) {
            rule.setBysetpos(integerList(value));
        } else if (name == QLatin1String("WKST")) {
            if (const int day = CalendarDate::dayStringToInt(value); day >= 0)
                rule.setWeekstartday(day);
        }
    }
    return true;
}

std::optional<RecurrenceRule> RecurrenceRuleText::ruleFromICalRepresentation(const QString &text,
                                                                             const RecurrenceDateFormatter &formatter)
{
    RecurrenceRule rule;
    // No rule word reads as "nofreq", which a rule that names its frequency
    // never has.
    rule.setFrequency(QString());
    if (!setFromICalRepresentation(rule, text, formatter) || rule.frequency().isEmpty())
        return std::nullopt;
    return rule;
}

QString RecurrenceRuleText::iCalRepOfExceptionDates(const RecurrenceRule &rule,
                                                    const RecurrenceDateFormatter &formatter)
{
    const QList<CalendarDate> dates = rule.exceptiondates();
    if (dates.isEmpty())
        return {};
    QStringList texts;
    for (const CalendarDate &date : dates)
        texts.append(formatter.stringFromDate(date));
    return ExceptionsPrefix + texts.join(u',');
}

bool RecurrenceRuleText::setFromICalRepOfExceptionDates(RecurrenceRule &rule, const QString &text,
                                                        const RecurrenceDateFormatter &formatter)
{
    if (!text.startsWith(ExceptionsPrefix))
        return false;
    // Sorted once: added one by one, each date out of order would move the ones after it.
    QList<CalendarDate> dates = rule.exceptiondates();
    for (const QString &piece : text.mid(ExceptionsPrefix.size()).split(u','))
        dates.append(formatter.dateFromString(piece));
    rule.setExceptiondates(dates);
    return true;
}
