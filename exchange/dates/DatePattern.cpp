/*
 * Splits a date pattern once into pieces, each a run of one field letter or a stretch of literal
 * text, and then walks those pieces in order both to write a date and to read one. Writing gathers
 * the characters in a stack buffer and adds them to the caller's string at the end. Reading moves
 * one position through the text piece by piece and collects raw numbers in ParsedFields; only when
 * the whole text is used up are the hour, the day half and a short year worked out together. That
 * order matters, because a day half may stand before or after its hour.
 */
#include "exchange/dates/DatePattern.h"

#include "exchange/dates/DateNames.h"

#include <QVarLengthArray>

#include <iterator>
#include <limits>
#include <optional>
#include <tuple>

namespace {

// The most digits a number takes when no other numeric field follows directly: 999999999 still
// fits an int.
constexpr int LongestNumber = 9;

bool isPatternLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Both directions rest on this split: "M" and "MM" are numbers, "MMM" and longer are names.
// Reading also asks it about the next field, to know whether two numbers touch.
bool isNumericField(QChar letter, int count)
{
    switch (letter.unicode()) {
    case u'M':
    case u'L':
        return count <= 2;
    case u'y':
    case u'd':
    case u'H':
    case u'h':
    case u'K':
    case u'k':
    case u'm':
    case u's':
        return true;
    default:
        return false;
    }
}

// Marks that only steer the direction of text (right-to-left locales put
// them around the parts of a date); they never tell anything apart.
bool isDirectionMark(QChar c)
{
    return c == QChar(0x200E) || c == QChar(0x200F) || c == QChar(0x061C);
}

// A date is made in room on the stack and added to the text in one go: an
// export formats every date of every event.
using DateText = QVarLengthArray<char16_t, 48>;

void appendText(DateText &text, QStringView part)
{
    text.append(part.utf16(), part.size());
}

// `value` in ASCII digits, zero-padded to `digits`, without the temporary
// strings of a formatted argument.
void appendNumber(DateText &text, int value, int digits)
{
    // The remainder of a negative number is negative in C++, so the digit loop below would not
    // give digits for it.
    if (value < 0) {
        appendText(text, QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0')));
        return;
    }
    // Ten places hold the largest int, 2147483647. The digits are filled in from the end, and the
    // loop runs at least once so that 0 is written as "0".
    char16_t written[10];
    qsizetype first = std::size(written);
    do {
        written[--first] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    const qsizetype length = qsizetype(std::size(written)) - first;
    // Pads but does not cut: 7 in two digits has length 1 and gets one zero, "07", while 2009 in
    // one digit stays "2009".
    for (qsizetype pad = length; pad < digits; ++pad)
        text.append(u'0');
    text.append(written + first, length);
}

} // namespace

struct DatePattern::ParsedFields
{
    int year = 1970;
    // The digits the year was written with, and the letters of its field.
    int yearDigits = 4;
    // Starts at 4 so that the default 1970 of a pattern without a year is not taken for a short
    // year and moved to another century in parse().
    int yearLetters = 4;
    int month = 1;
    int day = 1;
    int hour = 0;
    QChar hourLetter = u'H';
    int minute = 0;
    int second = 0;
    std::optional<bool> afternoon;
};

// "d.M.yy" becomes five pieces: d with count 1, ".", M with count 1, ".", y with count 2. Letters
// outside quotes always become fields, known or not.
DatePattern::DatePattern(const QString &pattern)
    : m_pattern(pattern)
{
    // Joins a character to the literal before it, so two literal pieces do not stand side by side
    // and a field's neighbour tells at once whether the two touch.
    const auto addLiteral = [this](QChar c) {
        if (m_pieces.isEmpty() || !m_pieces.last().letter.isNull())
            m_pieces.append(Piece{});
        m_pieces.last().literal.append(c);
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                addLiteral(c);
                i += 2;
                continue;
            }
            // Quoted text runs to the next lone quote, or to the end.
            for (++i; i < pattern.size(); ++i) {
                if (pattern.at(i) != u'\'') {
                    addLiteral(pattern.at(i));
                } else if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                    addLiteral(pattern.at(i));
                    ++i;
                } else {
                    break;
                }
            }
            // Steps over the closing quote. Without one, the position ends up beyond the size,
            // which ends the outer loop as well.
            ++i;
        } else if (isPatternLetter(c)) {
            qsizetype end = i;
            while (end < pattern.size() && pattern.at(end) == c)
                ++end;
            m_pieces.append(Piece{c, int(end - i), {}});
            i = end;
        } else {
            addLiteral(c);
            ++i;
        }
    }
}

// Literal pieces do not count, so the quoted "d" of "'d' M" is not a day field.
bool DatePattern::hasFieldOf(QStringView letters) const
{
    for (const Piece &piece : m_pieces)
        if (!piece.letter.isNull() && letters.contains(piece.letter))
            return true;
    return false;
}

// The reverse of the constructor's reading of quotes: "de" becomes "'de'", while ". " stays as it
// is.
QString DatePattern::quotedLiteral(const QString &text)
{
    bool plain = true;
    for (const QChar c : text)
        plain = plain && !isPatternLetter(c) && c != u'\'';
    if (plain)
        return text;
    // Enclosed like other text, a lone quote would become four quotes, which the constructor reads
    // as two quote characters.
    if (text == QLatin1String("'"))
        return QStringLiteral("''");
    return u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\'';
}

// "M/d/yy" becomes "M/d/yyyy"; a year of five letters keeps them. Pieces hold their literals
// without quotes, so these are quoted again before the new pattern is split.
DatePattern DatePattern::withFullYears() const
{
    QString pattern;
    for (const Piece &piece : m_pieces) {
        if (piece.letter.isNull())
            pattern += quotedLiteral(piece.literal);
        else
            pattern += QString(piece.letter == u'y' ? std::max(piece.count, 4) : piece.count, piece.letter);
    }
    return DatePattern(pattern);
}

QString DatePattern::format(const CalendarDate &date) const
{
    QString text;
    if (!date.isNull()) {
        text.reserve(24);
        appendFormatted(text, date);
    }
    return text;
}

void DatePattern::appendFormatted(QString &text, const CalendarDate &date) const
{
    if (date.isNull())
        return;
    DateText made;
    const int hour = date.hourOfDay();
    for (const Piece &piece : m_pieces) {
        const int count = piece.count;
        switch (piece.letter.unicode()) {
        case 0: appendText(made, piece.literal); break;
        case u'y':
            // Just the count of two shortens the year: 2009 gives "09" for yy, but "2009" for y
            // and yyyy.
            appendNumber(made, count == 2 ? date.yearOfCommonEra() % 100 : date.yearOfCommonEra(), count);
            break;
        case u'M':
        case u'L':
            if (count <= 2)
                appendNumber(made, date.monthOfYear(), count);
            else
                appendText(made, DateNames::monthName(date.monthOfYear(),
                                                      count == 3 ? QLocale::ShortFormat : QLocale::LongFormat));
            break;
        case u'd': appendNumber(made, date.dayOfMonth(), count); break;
        case u'E':
            appendText(made,
                       DateNames::weekDayName(date.dayOfWeek(), count <= 3 ? QLocale::ShortFormat : QLocale::LongFormat));
            break;
        case u'a': appendText(made, DateNames::dayHalfName(hour >= 12)); break;
        case u'H': appendNumber(made, hour, count); break;
        // Midnight and noon both leave remainder 0 and are written as 12; 14 becomes 2.
        case u'h': appendNumber(made, hour % 12 == 0 ? 12 : hour % 12, count); break;
        case u'K': appendNumber(made, hour % 12, count); break;
        case u'k': appendNumber(made, hour == 0 ? 24 : hour, count); break;
        case u'm': appendNumber(made, date.minuteOfHour(), count); break;
        case u's': appendNumber(made, date.secondOfMinute(), count); break;
        default: break;
        }
    }
    text.append(QStringView(made.data(), made.size()));
}

// On success `at` stands behind what was read. On failure `at` and `fields` may be half changed,
// so the caller has to give up the whole text, as parse() does.
bool DatePattern::readPiece(const Piece &piece, const Piece *next, QStringView text, qsizetype &at,
                            const DateNames &names, ParsedFields &fields) const
{
    const auto skipBlanks = [&] {
        while (at < text.size() && text.at(at).isSpace())
            ++at;
    };
    if (piece.letter.isNull()) {
        for (const QChar c : piece.literal) {
            if (c.isSpace()) {
                // A blank of the pattern stands for any run of blanks, even none: "h:mm a" reads
                // "2:05PM" as well as "2:05  PM".
                skipBlanks();
            } else if (at < text.size() && QStringView(&c, 1).compare(text.mid(at, 1), Qt::CaseInsensitive) == 0) {
                ++at;
            } else {
                return false;
            }
        }
        return true;
    }
    const QChar letter = piece.letter;
    if (isNumericField(letter, piece.count)) {
        // Fields written one after the other with nothing between them take
        // the width of their letters.
        const bool abutting = next && !next->letter.isNull() && isNumericField(next->letter, next->count);
        // In "yyyyMMdd" the text "20091123" is cut into 2009, 11 and 23 by these widths. A single
        // letter still takes up to two digits here, as its number may need them. Before a literal
        // or at the end, the digits themselves show where the number stops.
        const int width = !abutting ? LongestNumber : letter == u'y' && piece.count > 2 ? piece.count : std::max(piece.count, 2);
        int value = 0;
        int digits = 0;
        while (at < text.size() && digits < width && text.at(at).digitValue() >= 0) {
            // A field as wide as its letters may hold more digits than any
            // number of a date has.
            if (value > (std::numeric_limits<int>::max() - 9) / 10)
                return false;
            // With a 32-bit int, the check above lets at most 214748363 through, and ten times
            // that plus 9 still fits.
            value = value * 10 + text.at(at).digitValue();
            ++digits;
            ++at;
        }
        if (digits == 0)
            return false;
        switch (letter.unicode()) {
        case u'y':
            fields.year = value;
            fields.yearDigits = digits;
            fields.yearLetters = piece.count;
            break;
        case u'M':
        case u'L': fields.month = value; break;
        case u'd': fields.day = value; break;
        case u'm': fields.minute = value; break;
        case u's': fields.second = value; break;
        default:
            // Kept as written, together with its letter: what 12 means depends on the clock and on
            // a day half that may not have been read yet.
            fields.hour = value;
            fields.hourLetter = letter;
            break;
        }
        return true;
    }
    std::optional<DateNames::Found> found;
    switch (letter.unicode()) {
    case u'M':
    case u'L':
        found = names.readMonth(text.mid(at));
        if (found)
            fields.month = found->value;
        break;
    // The name has to be there, but its value is not kept: the date comes from the other fields
    // alone.
    case u'E': found = names.readWeekDay(text.mid(at)); break;
    case u'a':
        // Times written on a 24-hour clock read too.
        found = names.readDayHalf(text.mid(at));
        // Leaves the position where it is and `afternoon` unset, so "14:05" follows "h:mm a" and
        // keeps its hour 14.
        if (!found)
            return true;
        fields.afternoon = found->value == 1;
        break;
    default:
        // A field this reader does not know (an era, a zone): its word or number.
        while (at < text.size() && (text.at(at).isLetterOrNumber() || text.at(at) == u'+' || text.at(at) == u'-'))
            ++at;
        return true;
    }
    if (!found)
        return false;
    at += found->length;
    return true;
}

CalendarDate DatePattern::parse(QStringView given, const DateNames &names, const CalendarDate &today) const
{
    QString text;
    text.reserve(given.size());
    for (const QChar c : given)
        if (!isDirectionMark(c))
            text.append(c);
    // A view into `text`, which must stay unchanged while the pieces are read.
    const QStringView view = QStringView(text).trimmed();
    ParsedFields fields;
    qsizetype at = 0;
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        const Piece &piece = m_pieces.at(i);
        if (piece.letter.isNull() && !piece.literal.isEmpty()) {
            // Direction marks in the pattern are as optional as in the text.
            QString literal;
            for (const QChar c : piece.literal)
                if (!isDirectionMark(c))
                    literal.append(c);
            if (!readPiece(Piece{{}, 0, literal}, nullptr, view, at, names, fields))
                return {};
            continue;
        }
        const Piece *next = i + 1 < m_pieces.size() ? &m_pieces.at(i + 1) : nullptr;
        if (!readPiece(piece, next, view, at, names, fields))
            return {};
    }
    // Text left over after the last piece fails the whole date, as "2009-11-23x" does for
    // "yyyy-MM-dd".
    if (at != view.size())
        return {};

    int hour = fields.hour;
    switch (fields.hourLetter.unicode()) {
    case u'k':
        if (hour == 24)
            hour = 0;
        break;
    case u'h':
    case u'K':
        // 12 in the morning becomes 0, 12 in the afternoon stays 12 and 2 in the afternoon becomes
        // 14. An hour above 12 is already on the 24-hour clock and is kept.
        if (fields.afternoon && hour <= 12)
            hour = hour % 12 + (*fields.afternoon ? 12 : 0);
        break;
    default:
        // An hour field of the 24-hour clock still heeds an afternoon mark: 2 becomes 14, while 12
        // and above stay.
        if (fields.afternoon.value_or(false) && hour < 12)
            hour += 12;
        break;
    }
    if (hour > 23 || fields.minute > 59 || fields.second > 59)
        return {};
    int year = fields.year;
    // Both the pattern and the text must be short: "2009" read by "yy" has four digits and is
    // taken as it stands. With a null `today` a short year stays as read, so "09" is the year 9.
    if (fields.yearLetters <= 2 && fields.yearDigits <= 2 && !today.isNull()) {
        const CalendarDate windowStart = today.dateByAddingYears(-80).beginningOfDay();
        // With `today` on 15 June 2024 the window starts on 15 June 1944. "87" gives 1987 and
        // stays; "09" gives 1909, before the start, and becomes 2009. "44" is 2044 for 1 March but
        // 1944 for 1 July.
        year = windowStart.yearOfCommonEra() / 100 * 100 + fields.year;
        // Compared by its parts: 29 February of a century's first year may
        // exist only in the next century.
        if (std::tuple(year, fields.month, fields.day)
            < std::tuple(windowStart.yearOfCommonEra(), windowStart.monthOfYear(), windowStart.dayOfMonth()))
            year += 100;
    }
    return CalendarDate(year, fields.month, fields.day, hour, fields.minute, fields.second);
}
