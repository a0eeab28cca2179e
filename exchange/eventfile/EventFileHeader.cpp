#include "exchange/eventfile/EventFileHeader.h"

#include "exchange/eventfile/EventFileFormat.h"

namespace {

// Where the line that begins with `marker` goes on after it; -1 when there
// is none.
qsizetype afterMarkerLine(QStringView text, const QString &marker)
{
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1)) {
        // Only where a line begins: a title may hold the marker too.
        if (at == 0 || text.at(at - 1) == u'\n' || text.at(at - 1) == u'\r')
            return at + marker.size();
    }
    return -1;
}

// The pattern on the line that begins with `marker`; empty when there is none.
QString patternAfter(QStringView text, const QString &marker)
{
    const qsizetype start = afterMarkerLine(text, marker);
    if (start < 0)
        return {};
    qsizetype end = start;
    while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
        ++end;
    return text.sliced(start, end - start).trimmed().toString();
}

DatePattern patternOr(QStringView text, const QString &marker, const DatePattern &fallback)
{
    const QString pattern = patternAfter(text, marker);
    return pattern.isEmpty() || pattern.size() > EventFileHeader::LongestPattern ? fallback : DatePattern(pattern);
}

} // namespace

EventDatePatterns EventFileHeader::patterns(QStringView text, const EventDatePatterns &defaults)
{
    return {patternOr(text, AllDayDateFormatMarker, defaults.allDay),
            patternOr(text, TimedDateFormatMarker, defaults.timed)};
}

QString EventFileHeader::lines(const EventDatePatterns &patterns)
{
    return AllDayDateFormatMarker + patterns.allDay.pattern() + QStringLiteral("\r\n") + TimedDateFormatMarker
        + patterns.timed.pattern() + QStringLiteral("\r\n");
}
