#pragma once

#include "platform/values/CalendarDate.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The command-line options of a test tool: each declared once with the
// number of values it takes and what it does with them, so a tool grows by
// declaring more. Parsing stops at the first fault, a message naming the
// argument.
class ToolOptions
{
public:
    // Takes the option's values; answers a fault, or nothing when they do.
    using Take = std::function<std::optional<QString>(const QStringList &values)>;

    void add(const QString &name, int valueCount, Take take);
    void addFlag(const QString &name, bool &flag);
    // An option of one value, kept as it is.
    void addText(const QString &name, QString &text);
    std::optional<QString> parse(const QStringList &arguments) const;

private:
    struct Option
    {
        int valueCount;
        Take take;
    };
    QHash<QString, Option> m_options;
};

// The values options take. Each answers nothing (or a null date) when the
// text is not one.
std::optional<int> readInteger(const QString &text, int lowest, int highest);
// "YYYY-MM": the month's first day.
CalendarDate readMonth(const QString &text);
// "YYYYMMDD", a real day.
CalendarDate readDay(const QString &text);
// "NAME \"VALUE\" is not EXPECTED".
QString refusedValue(const QString &name, const QString &value, const QString &expected);
