/*
 * Reads dated event titles out of text, one record per line. read() loads a file of limited size,
 * decodes its bytes and hands the text to parse(), which cuts it into lines and sorts them into
 * events and the numbers of malformed lines. The stop flag goes to both the loading and the
 * parsing.
 */
#include "exchange/calendars/OV4EventTextFile.h"

#include "exchange/eventfile/EventFileText.h"
#include "platform/files/BoundedFile.h"

#include <QRegularExpression>

namespace {

// With today in 2025, latest is 2045: a written 44 gives 2044, while 45 gives 2045, which is not
// below latest and becomes 1945. Two digits thus span 1945 to 2044.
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

OV4EventText OV4EventTextFile::parse(const QString &text, const CalendarDate &today, const std::atomic_bool *stop)
{
    static const QRegularExpression linePattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\t(.*)$"));
    OV4EventText read;
    // Line by line, keeping nothing per line: a file of nothing but line
    // breaks would otherwise hold a string for each of its bytes.
    const QStringView whole(text);
    int number = 0;
    // A text that ends in a line break yields one last empty line, skipped below; start then
    // passes the size and the loop ends.
    for (qsizetype start = 0; start <= whole.size();) {
        qsizetype end = start;
        while (end < whole.size() && whole.at(end) != u'\r' && whole.at(end) != u'\n')
            ++end;
        const QStringView line = whole.sliced(start, end - start);
        const bool crLf = end + 1 < whole.size() && whole.at(end) == u'\r' && whole.at(end + 1) == u'\n';
        start = end + (crLf ? 2 : 1);
        // Empty lines count too, and the line at which a set flag is seen is itself left out.
        if (++number % LinesBetweenStopChecks == 0 && stop && stop->load(std::memory_order_relaxed))
            break;
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch match = linePattern.match(line);
        const int month = match.captured(1).toInt();
        const int day = match.captured(2).toInt();
        // Without a match the captures are empty and read as zeros; hasMatch() below keeps them
        // from becoming an event.
        const int year = fullYear(match.captured(3).toInt(), int(match.captured(3).size()), today);
        // No text holds a NUL: the line is damaged, the reading goes on.
        if (!match.hasMatch() || !QDate(year, month, day).isValid() || line.contains(QChar(u'\0'))) {
            read.malformedLines.append(number);
            continue;
        }
        if (match.captured(4).isEmpty())
            continue;
        read.events.append({CalendarDate(year, month, day), match.captured(4), number});
    }
    return read;
}

std::optional<OV4EventText> OV4EventTextFile::read(const QString &path, const CalendarDate &today,
                                                   const std::atomic_bool *stop)
{
    const std::variant<QByteArray, QString> bytes =
        BoundedFile::read(path, LargestFile, BoundedFile::Links::Followed, stop);
    if (!std::holds_alternative<QByteArray>(bytes))
        return std::nullopt;
    return parse(EventFileText::decodePreviousVersionFile(std::get<QByteArray>(bytes)), today, stop);
}
