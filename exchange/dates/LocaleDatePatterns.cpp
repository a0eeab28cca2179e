/*
 * Turns the short date formats of a locale from Qt's pattern syntax into Unicode date patterns,
 * for reading and for writing event files. Reading takes the translated patterns as they are.
 * Writing first widens their years to four digits, then tries each pattern on sample dates and
 * puts the ISO pattern in place of one that does not bring them back unchanged.
 */
#include "exchange/dates/LocaleDatePatterns.h"

#include "exchange/dates/DateNames.h"

#include <initializer_list>

namespace {

// What each field of Qt's syntax is in the Unicode one.
QString unicodeField(QChar letter, int count, bool hasDayHalf)
{
    switch (letter.unicode()) {
    case u'd':
        // Qt's "ddd" and "dddd" are week-day names, not days of the month, so "dddd d" becomes
        // "EEEE d".
        return count <= 2 ? QString(count, u'd') : count == 3 ? QStringLiteral("EEE") : QStringLiteral("EEEE");
    case u'M': return QString(std::min(count, 4), u'M');
    case u'y': return QString(count, u'y');
    // Qt's "h" is 0-23 unless the pattern shows the day half.
    case u'h': return QString(std::min(count, 2), hasDayHalf ? u'h' : u'H');
    case u'H':
    case u'm':
    case u's': return QString(std::min(count, 2), letter);
    // Fields without a counterpart here, such as "z" and "t", vanish from the pattern.
    default: return {};
    }
}

bool isQtField(QChar c)
{
    return QStringView(u"dMyhHmszt").contains(c);
}

// Looks at the whole pattern beforehand, since the day half may follow the hour it changes. A
// doubled quote flips the state twice and so leaves it as it was.
bool hasDayHalf(const QString &qtPattern)
{
    bool quoted = false;
    for (const QChar c : qtPattern) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return true;
    }
    return false;
}

// A pattern that can carry a date of the kind: the fields it needs are
// there, and what it writes neither holds what separates a file's fields
// nor reads back as another date.
bool carriesDates(const DatePattern &pattern, bool timed)
{
    if (!pattern.hasFieldOf(u"y") || !pattern.hasFieldOf(u"ML") || !pattern.hasFieldOf(u"d"))
        return false;
    if (timed && (!pattern.hasFieldOf(u"HhKk") || !pattern.hasFieldOf(u"m")))
        return false;
    // Format writes English names, so English is enough to read them back. Built on first use and
    // kept for later calls.
    static const DateNames english{QLocale(QLocale::English, QLocale::UnitedStates)};
    // One sample has two-digit parts and an afternoon hour, the other one-digit parts and the hour
    // after midnight. A pattern "h:mm" without a day half fails on the first: 14:05 is written
    // "2:05" and reads back as 2:05.
    for (const CalendarDate &sample : {CalendarDate(2009, 11, 23, 14, 5), CalendarDate(1987, 2, 5, 0, 7)}) {
        // An all-day pattern carries no time, so just the start of the day can come back equal.
        const CalendarDate date = timed ? sample : sample.beginningOfDay();
        const QString text = pattern.format(date);
        for (const QChar c : text)
            if (QStringView(u",;=\"\\\t\r\n#").contains(c))
                return false;
        if (pattern.parse(text, english, sample) != date)
            return false;
    }
    return true;
}

} // namespace

// "dddd, d. MMMM yyyy" becomes "EEEE, d. MMMM yyyy", and "h:mm AP" becomes "h:mm a".
QString LocaleDatePatterns::unicodePattern(const QString &qtPattern)
{
    const bool dayHalf = hasDayHalf(qtPattern);
    QString pattern;
    QString literal;
    // Literal text is gathered up to the next field and quoted in one go: the " 'de' " between two
    // fields becomes "' de '". It must be flushed before a field is added, or the text would land
    // behind it.
    const auto flushLiteral = [&] {
        pattern += DatePattern::quotedLiteral(literal);
        literal.clear();
    };
    for (qsizetype i = 0; i < qtPattern.size();) {
        const QChar c = qtPattern.at(i);
        if (c == u'\'') {
            // Qt quotes as the Unicode syntax does; '' is a quote.
            qsizetype end = i + 1;
            if (end < qtPattern.size() && qtPattern.at(end) == u'\'') {
                literal += u'\'';
                i = end + 1;
                continue;
            }
            while (end < qtPattern.size() && qtPattern.at(end) != u'\'')
                literal += qtPattern.at(end++);
            i = end + 1;
        } else if (c == u'a' || c == u'A') {
            flushLiteral();
            pattern += u'a';
            // "AP" and "ap" are one field.
            i += i + 1 < qtPattern.size() && (qtPattern.at(i + 1) == u'p' || qtPattern.at(i + 1) == u'P') ? 2 : 1;
        } else if (isQtField(c)) {
            qsizetype end = i;
            while (end < qtPattern.size() && qtPattern.at(end) == c)
                ++end;
            flushLiteral();
            pattern += unicodeField(c, int(end - i), dayHalf);
            i = end;
        } else {
            literal += c;
            ++i;
        }
    }
    // Text after the last field is still waiting here.
    flushLiteral();
    return pattern;
}

EventDatePatterns LocaleDatePatterns::forReading(const QLocale &locale)
{
    return {DatePattern(unicodePattern(locale.dateFormat(QLocale::ShortFormat))),
            DatePattern(unicodePattern(locale.dateTimeFormat(QLocale::ShortFormat)))};
}

EventDatePatterns LocaleDatePatterns::forWriting(const QLocale &locale)
{
    const EventDatePatterns users = forReading(locale);
    // Years are widened before the check, so the patterns tried are the ones written.
    EventDatePatterns written{users.allDay.withFullYears(), users.timed.withFullYears()};
    const EventDatePatterns iso = fallback();
    // Each pattern is judged on its own. With "M/d/yy" and "M/d/yy, h:mm AP" the days keep the
    // locale's form, while the comma sends the timed dates to the ISO pattern.
    if (!carriesDates(written.allDay, false))
        written.allDay = iso.allDay;
    if (!carriesDates(written.timed, true))
        written.timed = iso.timed;
    return written;
}

EventDatePatterns LocaleDatePatterns::fallback()
{
    return {DatePattern(QStringLiteral("yyyy-MM-dd")), DatePattern(QStringLiteral("yyyy-MM-dd HH:mm"))};
}
