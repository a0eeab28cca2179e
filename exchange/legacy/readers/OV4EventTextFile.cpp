/*
 * Splits decoded event text into lines and each line at its first TAB, stopping at the first line
 * that breaks the form and returning what was read up to there.
 */
#include "exchange/legacy/readers/OV4EventTextFile.h"

#include "exchange/dates/DateNames.h"
#include "exchange/dates/DatePattern.h"
#include "exchange/eventfile/EventFileText.h"

#include <QLocale>

namespace {

bool isLineEnd(QChar character)
{
    return character == QLatin1Char('\r') || character == QLatin1Char('\n');
}

} // namespace

QList<OV4EventTextRecord> OV4EventTextFile::parse(QByteArrayView bytes, const CalendarDate &today)
{
    static const DatePattern datePattern(QStringLiteral("M/d/yy"));
    const DateNames names{QLocale::c()};
    const QString text = EventFileText::decode(bytes);
    QList<OV4EventTextRecord> records;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineEnd(text.at(end)))
            ++end;
        // The text ended before a line end, so this last line may be cut short and is dropped.
        if (end == text.size())
            break;
        const QStringView line = QStringView(text).mid(start, end - start);
        // A run of line ends is passed as one, so CR LF does not make an empty line, and blank
        // lines between events do not end the reading.
        while (end < text.size() && isLineEnd(text.at(end)))
            ++end;
        start = end;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            break;
        // Later TABs stay in the title. A line whose date cannot be read is still added, with a
        // null date.
        records.append({datePattern.parse(line.left(tab), names, today), line.mid(tab + 1).toString()});
    }
    return records;
}
