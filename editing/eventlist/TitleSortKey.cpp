#include "editing/eventlist/TitleSortKey.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>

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

constexpr char16_t asciiFolded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

char16_t folded(char16_t c)
{
    if (c < 0x80)
        return asciiFolded(c);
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

// The key unit of each ASCII character other than a digit, as makeKey()
// makes any character's: most titles are plain ASCII, and the table spares
// each of their characters the questions asked of the others.
constexpr std::array<char16_t, 0x80> AsciiKeyUnits = [] {
    std::array<char16_t, 0x80> units{};
    for (char16_t c = 0; c < 0x80; ++c) {
        const char16_t unit = asciiFolded(c);
        units[c] = unit > u'9' ? char16_t(unit + RunRoom) : unit;
    }
    return units;
}();

// Writes the key of `title` into `out`, which has room for twice the
// title's length (a run of digits takes one unit more than its number);
// answers how many units it wrote, or -1 when the title has what the code
// units cannot stand for.
qsizetype makeKey(QStringView title, char16_t *out)
{
    const char16_t *text = title.utf16();
    const qsizetype size = title.size();
    char16_t *const begin = out;
    for (qsizetype i = 0; i < size;) {
        if (isAsciiDigit(text[i])) {
            qsizetype end = i;
            while (end < size && isAsciiDigit(text[end]))
                ++end;
            qsizetype first = i;
            while (end - first > 1 && text[first] == u'0')
                ++first;
            if (end - first > LongestRun)
                return -1;
            *out++ = char16_t(u'0' + (end - first));
            out = std::copy(text + first, text + end, out);
            i = end;
            continue;
        }
        if (text[i] < 0x80) {
            *out++ = AsciiKeyUnits[text[i]];
            ++i;
            continue;
        }
        if (isDigit(text[i]))
            return -1;
        const char16_t unit = folded(text[i]);
        if (isAsciiDigit(unit) || unit > 0xffff - RunRoom)
            return -1;
        *out++ = unit > u'9' ? char16_t(unit + RunRoom) : unit;
        ++i;
    }
    return out - begin;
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

// Negative, 0 or positive, as the keys of `a` and `b` units long order.
int compareKeys(const char16_t *a, qsizetype aLength, const char16_t *b, qsizetype bLength)
{
    const qsizetype length = std::min(aLength, bLength);
    const qsizetype at = firstDifference(a, b, length);
    if (at < length)
        return a[at] < b[at] ? -1 : 1;
    return signOfOrder(aLength - bLength);
}

} // namespace

TitleSortKey::TitleSortKey(const QString &title)
    : m_title(title)
{
    m_key.resize(2 * title.size());
    const qsizetype length = makeKey(title, m_key.data());
    m_keyed = length >= 0;
    m_key.resize(std::max(length, qsizetype(0)));
}

int TitleSortKey::compare(const TitleSortKey &other) const
{
    if (!m_keyed || !other.m_keyed)
        return compareTitles(m_title, other.m_title);
    return compareKeys(m_key.data(), m_key.size(), other.m_key.data(), other.m_key.size());
}

TitleSortKeys::TitleSortKeys(const std::vector<QString> &titles)
    : m_titles(titles)
{
    m_keys.reserve(titles.size());
    size_t characters = 0;
    for (const QString &title : titles)
        characters += size_t(title.size());
    // Room for the longest the keys can be, so the buffer is never copied
    // to a bigger one; the room they leave unwritten is never touched.
    m_units.reserve(2 * characters);
    QVarLengthArray<char16_t, 256> units;
    for (const QString &title : titles) {
        units.resize(2 * title.size());
        const qsizetype length = makeKey(title, units.data());
        Key key;
        if (length < 0 || m_units.size() + size_t(length) > Unkeyed) {
            key.length = Unkeyed;
        } else {
            key.start = quint32(m_units.size());
            key.length = quint32(length);
            m_units.insert(m_units.end(), units.data(), units.data() + length);
            key.prefix = fourUnits(key, 0);
        }
        m_keys.push_back(key);
    }
}

int TitleSortKeys::compare(size_t a, size_t b) const
{
    const Key &left = m_keys[a];
    const Key &right = m_keys[b];
    if (left.length == Unkeyed || right.length == Unkeyed)
        return TitleSortKey::compareTitles(m_titles[a], m_titles[b]);
    // A shorter key's missing units count as 0, below or equal to any unit:
    // prefixes that differ order as the keys do.
    if (left.prefix != right.prefix)
        return left.prefix < right.prefix ? -1 : 1;
    return compareKeys(m_units.data() + left.start, left.length, m_units.data() + right.start, right.length);
}

quint64 TitleSortKeys::fourUnits(const Key &key, quint32 at) const
{
    quint64 units = 0;
    for (quint32 i = at; i < at + 4; ++i)
        units = units << 16 | (i < key.length ? m_units[key.start + i] : 0);
    return units;
}

std::vector<size_t> TitleSortKeys::sorted() const
{
    std::vector<size_t> order(m_keys.size());
    std::iota(order.begin(), order.end(), 0);
    if (std::any_of(m_keys.cbegin(), m_keys.cend(), [](const Key &key) { return key.length == Unkeyed; })) {
        std::sort(order.begin(), order.end(), [this](size_t a, size_t b) { return compare(a, b) < 0; });
        return order;
    }
    sortFromUnit(order, 0);
    return order;
}

// Four units at a time, as one number: the titles that share them go on to
// the next four. A long list's titles often share their first words, which a
// sort comparing whole keys read again on each of its comparisons.
void TitleSortKeys::sortFromUnit(std::span<size_t> titles, quint32 at) const
{
    // A handful of titles take fewer comparisons than a pass of their units.
    constexpr size_t SortedWhole = 16;
    if (titles.size() <= SortedWhole) {
        std::sort(titles.begin(), titles.end(), [this](size_t a, size_t b) { return compare(a, b) < 0; });
        return;
    }
    struct Step
    {
        quint64 units;
        // How many of the four units the key has, 5 when more follow: a
        // key that ends within them orders before those that go on.
        quint32 present;
        size_t title;
    };
    std::vector<Step> steps;
    steps.reserve(titles.size());
    for (const size_t title : titles) {
        const Key &key = m_keys[title];
        steps.push_back({fourUnits(key, at), std::min(key.length - at, quint32(5)), title});
    }
    const auto byUnits = [](const Step &a, const Step &b) {
        return a.units != b.units ? a.units < b.units : a.present < b.present;
    };
    // Titles that share all four units, as many do in their first words,
    // pass on in one read.
    if (!std::is_sorted(steps.cbegin(), steps.cend(), byUnits))
        std::sort(steps.begin(), steps.end(), byUnits);
    for (size_t i = 0; i < steps.size(); ++i)
        titles[i] = steps[i].title;
    for (size_t first = 0; first < steps.size();) {
        size_t end = first + 1;
        while (end < steps.size() && !byUnits(steps[first], steps[end]))
            ++end;
        if (steps[first].present > 4 && end - first > 1)
            sortFromUnit(titles.subspan(first, end - first), at + 4);
        first = end;
    }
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
