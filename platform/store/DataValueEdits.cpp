#include "platform/store/DataValueEdits.h"

#include "platform/store/PlainDecimal.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Shorter runs cost as much to name as to give.
constexpr qsizetype ShortestCopy = 8;
// How far a run may start past the last one, in either value: the length of
// a text before it (one to nine bytes in an archive) may change.
constexpr qsizetype FarthestSkip = 8;
// Comparisons for each byte of a value before the rest is given as it is.
constexpr qsizetype LookingPerByte = 32;
// Pictures and other large data are written whole: looking for edits in
// them would cost more than it saves.
constexpr qsizetype LongestEdited = 64 * 1024;

qsizetype commonLength(const char *a, const char *b, qsizetype most)
{
    qsizetype length = 0;
    while (length < most && a[length] == b[length])
        ++length;
    return length;
}

struct Run
{
    qsizetype valueAt;
    qsizetype earlierAt;
    qsizetype length;
};

qsizetype base64Length(qsizetype bytes)
{
    return (bytes + 2) / 3 * 4;
}

class ScriptWriter
{
public:
    explicit ScriptWriter(const QByteArray &value) : m_value(value) {}

    // Gives the value's bytes from the last taken up to `valueAt`, then
    // copies `length` bytes of the earlier value from `earlierAt`.
    void copy(qsizetype valueAt, qsizetype earlierAt, qsizetype length)
    {
        give(valueAt);
        token(QByteArray::number(earlierAt) + ':' + QByteArray::number(length));
        m_taken = valueAt + length;
    }
    DataValueEdits::Edits finish()
    {
        give(m_value.size());
        return std::move(m_edits);
    }

private:
    void give(qsizetype upTo)
    {
        if (upTo == m_taken)
            return;
        token(QByteArray::number(upTo - m_taken));
        m_edits.given.append(m_value.constData() + m_taken, upTo - m_taken);
        m_taken = upTo;
    }
    void token(const QByteArray &text)
    {
        if (!m_edits.script.isEmpty())
            m_edits.script.append(' ');
        m_edits.script.append(text);
    }

    const QByteArray &m_value;
    DataValueEdits::Edits m_edits;
    qsizetype m_taken = 0;
};

bool parseCount(QByteArrayView text, qsizetype *count)
{
    const std::optional<qsizetype> plain = plainDecimal<qsizetype>(text);
    *count = plain.value_or(0);
    // No sign, no spaces, no leading zeros: one spelling for each script.
    return plain && (text.size() == 1 || text.front() != '0');
}

} // namespace

std::optional<DataValueEdits::Edits> DataValueEdits::between(const QByteArray &earlier, const QByteArray &value)
{
    const qsizetype earlierSize = earlier.size();
    const qsizetype valueSize = value.size();
    if (earlierSize < ShortestCopy || valueSize < ShortestCopy || earlierSize > LongestEdited
        || valueSize > LongestEdited)
        return std::nullopt;
    const char *e = earlier.constData();
    const char *v = value.constData();
    qsizetype suffix = 0;
    const qsizetype mostSuffix = std::min(earlierSize, valueSize);
    while (suffix < mostSuffix && e[earlierSize - 1 - suffix] == v[valueSize - 1 - suffix])
        ++suffix;
    if (suffix < ShortestCopy)
        suffix = 0;
    const qsizetype earlierEnd = earlierSize - suffix;
    const qsizetype valueEnd = valueSize - suffix;

    ScriptWriter script(value);
    qsizetype earlierAt = 0;
    qsizetype valueAt = 0;
    // Bytes compared while looking for runs: the look goes on at most a few
    // times round each byte of the value, however alike its bytes are.
    qsizetype budget = LookingPerByte * valueEnd;
    // The first run long enough, nearest the last one.
    auto nextRun = [&]() -> std::optional<Run> {
        for (qsizetype skipped = 0; skipped <= 2 * FarthestSkip; ++skipped) {
            for (qsizetype valueSkip = std::max<qsizetype>(0, skipped - FarthestSkip);
                 valueSkip <= std::min(skipped, FarthestSkip); ++valueSkip) {
                const qsizetype from = valueAt + valueSkip;
                const qsizetype to = earlierAt + skipped - valueSkip;
                if (from >= valueEnd || to >= earlierEnd || budget <= 0)
                    continue;
                const qsizetype length = commonLength(v + from, e + to, std::min(valueEnd - from, earlierEnd - to));
                budget -= std::min(length, ShortestCopy) + 1;
                if (length >= ShortestCopy)
                    return Run{from, to, length};
            }
        }
        return std::nullopt;
    };
    while (const std::optional<Run> run = nextRun()) {
        script.copy(run->valueAt, run->earlierAt, run->length);
        valueAt = run->valueAt + run->length;
        earlierAt = run->earlierAt + run->length;
    }
    if (suffix > 0)
        script.copy(valueEnd, earlierEnd, suffix);
    Edits edits = script.finish();
    // The edits take an attribute of their own, x="…", beside the given bytes.
    constexpr qsizetype editsAttribute = 6;
    if (edits.script.size() + editsAttribute + base64Length(edits.given.size()) >= base64Length(valueSize))
        return std::nullopt;
    return edits;
}

namespace {

// The value the edits make, made by `make` at its length (given it and
// what writes the value).
template<class Make>
std::optional<QByteArray> applied(const QByteArray &earlier, QByteArrayView script, QByteArrayView given, Make make)
{
    // The pieces are found first and the value made at its length once: a
    // calendar's every styled title is read so.
    QVarLengthArray<QByteArrayView, 16> pieces;
    qsizetype length = 0;
    qsizetype earlierAt = 0;
    qsizetype givenAt = 0;
    for (qsizetype start = 0; start <= script.size();) {
        qsizetype end = script.indexOf(' ', start);
        if (end < 0)
            end = script.size();
        const QByteArrayView token = script.sliced(start, end - start);
        start = end + 1;
        const qsizetype colon = token.indexOf(':');
        qsizetype count = 0;
        if (colon < 0) {
            if (!parseCount(token, &count) || count == 0 || count > given.size() - givenAt)
                return std::nullopt;
            pieces.append(given.sliced(givenAt, count));
            givenAt += count;
        } else {
            qsizetype offset = 0;
            if (!parseCount(token.first(colon), &offset) || !parseCount(token.sliced(colon + 1), &count) || count == 0
                || offset < earlierAt || offset > earlier.size() || count > earlier.size() - offset)
                return std::nullopt;
            pieces.append(QByteArrayView(earlier).sliced(offset, count));
            earlierAt = offset + count;
        }
        length += count;
    }
    if (givenAt != given.size() || script.isEmpty())
        return std::nullopt;
    return make(length, [&pieces, length](char *out) {
        for (const QByteArrayView piece : pieces)
            out = std::copy(piece.begin(), piece.end(), out);
        return length;
    });
}

} // namespace

std::optional<QByteArray> DataValueEdits::apply(const QByteArray &earlier, QByteArrayView script, QByteArrayView given)
{
    return applied(earlier, script, given, [](qsizetype length, const auto &write) {
        QByteArray value(length, Qt::Uninitialized);
        write(value.data());
        return value;
    });
}

std::optional<QByteArray> DataValueEdits::apply(const QByteArray &earlier, QByteArrayView script, QByteArrayView given,
                                                SharedTextBlocks<QByteArray> &blocks)
{
    return applied(earlier, script, given,
                   [&blocks](qsizetype length, const auto &write) { return blocks.make(length, write); });
}

const QByteArray *LastDataValues::of(const AttributeDescription *attribute) const
{
    for (const auto &[described, value] : m_values)
        if (described == attribute)
            return &value;
    return nullptr;
}

void LastDataValues::remember(const AttributeDescription *attribute, const QByteArray &value)
{
    if (value.isEmpty())
        return;
    for (auto &[described, kept] : m_values) {
        if (described == attribute) {
            kept = value;
            return;
        }
    }
    m_values.emplace_back(attribute, value);
}
