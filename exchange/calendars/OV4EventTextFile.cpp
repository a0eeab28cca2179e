#include "exchange/calendars/OV4EventTextFile.h"

#include "exchange/calendars/BoundedFile.h"
#include "exchange/eventfile/EventFileText.h"

#include <QRegularExpression>

namespace {

int fullYear(int written, int digits, const CalendarDate &today)
{
    if (digits == 4)
        return written;
    const int latest = today.yearOfCommonEra() + 20;
    int year = latest - (latest % 100) + written;
    if (year >= latest)
        year -= 100;
    return year;
}

} // namespace

OV4EventText OV4EventTextFile::parse(const QString &text, const CalendarDate &today)
{
    static const QRegularExpression linePattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\t(.*)$"));
    OV4EventText read;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        const int number = int(index) + 1;
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch match = linePattern.match(line);
        const int month = match.captured(1).toInt();
        const int day = match.captured(2).toInt();
        const int year = fullYear(match.captured(3).toInt(), int(match.captured(3).size()), today);
        if (!match.hasMatch() || !QDate(year, month, day).isValid()) {
            read.malformedLines.append(number);
            continue;
        }
        if (match.captured(4).isEmpty())
            continue;
        read.events.append({CalendarDate(year, month, day), match.captured(4), number});
    }
    return read;
}

std::optional<OV4EventText> OV4EventTextFile::read(const QString &path, const CalendarDate &today)
{
    const std::variant<QByteArray, QString> bytes = BoundedFile::read(path, LargestFile);
    if (!std::holds_alternative<QByteArray>(bytes))
        return std::nullopt;
    return parse(EventFileText::decodePreviousVersionFile(std::get<QByteArray>(bytes)), today);
}
