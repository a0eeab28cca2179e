#include "editing/eventlist/TitleSortKey.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

int signOfOrder(auto order)
{
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Plain ASCII is told apart here: the character tables are asked only
// beyond it, as most titles never go.
bool isDigit(char16_t c)
{
    return c < 0x80 ? isAsciiDigit(c) : QChar(c).isDigit();
}

char16_t folded(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    return QChar(c).toCaseFolded().unicode();
}

// The key's code units: a character other than a digit is its folded self,
// moved up by RunRoom when it comes after '9'. That leaves the units from
// '0' to '9' + RunRoom for runs of digits, each written as the length of
// its number (its leading zeros dropped) after '0', then its digits: a
// longer number is the larger one, and against any other character a run
// compares as its first digit does, between '/' and ':'.
constexpr char16_t RunRoom = 256;
constexpr qsizetype LongestRun = RunRoom + 9;

// Writes the key of `title` into `key`; false when the title has what the
// code units cannot stand for.
bool makeKey(const QString &title, QVarLengthArray<char16_t, 24> &key)
{
    const char16_t *text = QStringView(title).utf16();
    const qsizetype size = title.size();
    // A run of digits takes one unit more than its number: at most twice the title.
    QVarLengthArray<char16_t, 256> units(2 * size);
    char16_t *out = units.data();
    for (qsizetype i = 0; i < size;) {
        if (isAsciiDigit(text[i])) {
            qsizetype end = i;
            while (end < size && isAsciiDigit(text[end]))
                ++end;
            qsizetype first = i;
            while (end - first > 1 && text[first] == u'0')
                ++first;
            if (end - first > LongestRun)
                return false;
            *out++ = char16_t(u'0' + (end - first));
            out = std::copy(text + first, text + end, out);
            i = end;
            continue;
        }
        if (isDigit(text[i]))
            return false;
        const char16_t unit = folded(text[i]);
        if (isAsciiDigit(unit) || unit > 0xffff - RunRoom)
            return false;
        *out++ = unit > u'9' ? char16_t(unit + RunRoom) : unit;
        ++i;
    }
    key.append(units.data(), out - units.data());
    return true;
}

// Where two runs of `length` code units first differ, or `length`. Four
// units are compared at a time: a long list's sort compares keys a hundred
// thousand times, and its titles often share their first words.
qsizetype firstDifference(const char16_t *a, const char16_t *b, qsizetype length)
{
    qsizetype at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + 4 <= length; at += 4) {
            quint64 x;
            quint64 y;
            std::memcpy(&x, a + at, sizeof x);
            std::memcpy(&y, b + at, sizeof y);
            if (x != y)
                return at + std::countr_zero(x ^ y) / 16;
        }
    }
    while (at < length && a[at] == b[at])
        ++at;
    return at;
}

} // namespace

TitleSortKey::TitleSortKey(const QString &title)
    : m_title(title)
{
    m_keyed = makeKey(title, m_key);
}

int TitleSortKey::compare(const TitleSortKey &other) const
{
    if (!m_keyed || !other.m_keyed)
        return compareTitles(m_title, other.m_title);
    const qsizetype length = std::min(m_key.size(), other.m_key.size());
    const qsizetype at = firstDifference(m_key.data(), other.m_key.data(), length);
    if (at < length)
        return m_key[at] < other.m_key[at] ? -1 : 1;
    return signOfOrder(m_key.size() - other.m_key.size());
}

int TitleSortKey::compareTitles(const QString &a, const QString &b)
{
    const char16_t *left = QStringView(a).utf16();
    const char16_t *right = QStringView(b).utf16();
    // The same leading characters compare equal, but for a run of digits
    // they end inside ("Event 12" against "Event 13"): that run is compared
    // whole. Titles of a long list often differ only towards their end.
    qsizetype same = std::mismatch(left, left + std::min(a.size(), b.size()), right).first - left;
    while (same > 0 && isDigit(left[same - 1]))
        --same;
    qsizetype i = same;
    qsizetype j = same;
    while (i < a.size() && j < b.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && isDigit(left[endA]))
                ++endA;
            while (endB < b.size() && isDigit(right[endB]))
                ++endB;
            // Leading zeros count for nothing; then the longer run is the larger number.
            QStringView runA = QStringView(a).sliced(i, endA - i);
            QStringView runB = QStringView(b).sliced(j, endB - j);
            while (runA.size() > 1 && runA.front() == QLatin1Char('0'))
                runA = runA.sliced(1);
            while (runB.size() > 1 && runB.front() == QLatin1Char('0'))
                runB = runB.sliced(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            if (const int order = runA.compare(runB); order != 0)
                return signOfOrder(order);
            i = endA;
            j = endB;
            continue;
        }
        if (left[i] != right[j]) {
            const char16_t x = folded(left[i]);
            const char16_t y = folded(right[j]);
            if (x != y)
                return x < y ? -1 : 1;
        }
        ++i;
        ++j;
    }
    return signOfOrder((a.size() - i) - (b.size() - j));
}
