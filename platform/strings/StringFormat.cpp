#include "platform/strings/StringFormat.h"

namespace {

// Reads the digits at `position`; -1 when there are none.
int readNumber(const QString &text, qsizetype &position)
{
    int number = -1;
    while (position < text.size() && text.at(position).isDigit()) {
        number = qMax(number, 0) * 10 + text.at(position).digitValue();
        if (number > 1000)
            return -1;
        ++position;
    }
    return number;
}

} // namespace

QString stringWithFormat(const QString &format, const QVariantList &arguments)
{
    QString result;
    result.reserve(format.size());
    qsizetype next = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            result.append(c);
            ++i;
            continue;
        }
        if (format.at(i + 1) == QLatin1Char('%')) {
            result.append(QLatin1Char('%'));
            i += 2;
            continue;
        }
        qsizetype position = i + 1;
        qsizetype argument = next;
        const qsizetype numberStart = position;
        const int number = readNumber(format, position);
        if (number > 0 && position < format.size() && format.at(position) == QLatin1Char('$')) {
            argument = number - 1;
            ++position;
        } else {
            position = numberStart;
        }
        int precision = -1;
        if (position < format.size() && format.at(position) == QLatin1Char('.')) {
            ++position;
            precision = qMax(readNumber(format, position), 0);
        }
        const QChar conversion = position < format.size() ? format.at(position) : QChar();
        const bool known = conversion == QLatin1Char('@') || conversion == QLatin1Char('i')
            || conversion == QLatin1Char('d') || conversion == QLatin1Char('f');
        if (!known || argument >= arguments.size()) {
            result.append(c);
            ++i;
            continue;
        }
        const QVariant &value = arguments.at(argument);
        if (conversion == QLatin1Char('@'))
            result.append(value.toString());
        else if (conversion == QLatin1Char('f'))
            result.append(QString::number(value.toDouble(), 'f', precision < 0 ? 6 : precision));
        else
            result.append(QString::number(value.toLongLong()));
        next = argument + 1;
        i = position + 1;
    }
    return result;
}
