/*
 * Matches each command-line argument against a table of declared options and hands the values that
 * follow it to that option's callback, which stores them or answers a fault. Options have to be
 * declared before parse runs, since a name missing from the table is refused. The free functions
 * below turn one value's text into a number or date, and give an empty result when it does not
 * fit.
 */
#include "ToolOptions.h"

#include <QRegularExpression>

void ToolOptions::add(const QString &name, int valueCount, Take take)
{
    // Declaring the same name twice keeps only the later declaration.
    m_options.insert(name, Option{valueCount, std::move(take)});
}

void ToolOptions::addFlag(const QString &name, bool &flag)
{
    // The callback holds a reference, so the flag must outlive every parse with these options.
    add(name, 0, [&flag](const QStringList &) {
        flag = true;
        return std::optional<QString>();
    });
}

void ToolOptions::addText(const QString &name, QString &text)
{
    add(name, 1, [&text](const QStringList &values) {
        text = values.first();
        return std::optional<QString>();
    });
}

std::optional<QString> ToolOptions::parse(const QStringList &arguments) const
{
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &name = arguments.at(index);
        const auto option = m_options.constFind(name);
        if (option == m_options.cend())
            return QStringLiteral("unknown argument \"%1\"").arg(name);
        // The last value needed sits at index + valueCount: with 3 arguments, an option at index 2
        // taking 1 value needs index 3 and is refused.
        if (index + option->valueCount >= arguments.size())
            return option->valueCount == 1 ? QStringLiteral("%1 needs a value").arg(name)
                                           : QStringLiteral("%1 needs %2 values").arg(name).arg(option->valueCount);
        const QStringList values = arguments.mid(index + 1, option->valueCount);
        // Skips the values, so they are not looked up as option names, even when they look like
        // one.
        index += option->valueCount;
        if (std::optional<QString> fault = option->take(values))
            return fault;
    }
    return std::nullopt;
}

std::optional<int> readInteger(const QString &text, int lowest, int highest)
{
    bool ok = false;
    // Empty, non-numeric and overflowing text all clear ok.
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

CalendarDate readMonth(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    if (year < 1 || month < 1 || month > 12)
        return {};
    return CalendarDate(year, month, 1);
}

CalendarDate readDay(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{8}$"));
    if (!form.match(text).hasMatch())
        return {};
    const CalendarDate day = CalendarDate::dateWithDateOnlyString(text);
    // The day must write back as the same eight digits, otherwise the answer is a null date.
    return day.descriptionDateOnly() == text ? day : CalendarDate();
}

QString refusedValue(const QString &name, const QString &value, const QString &expected)
{
    return QStringLiteral("%1 \"%2\" is not %3").arg(name, value, expected);
}
