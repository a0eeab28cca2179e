/*
 * Parses each version text into numbers, a stage rank and a stage number, then compares these in
 * that order, the first difference deciding. One position runs through the parsing helpers, each
 * leaving it behind what it read, so they must be called in the order of the text.
 */
#include "platform/info/VersionString.h"

#include <QList>

namespace {

// A release sorts after every pre-release stage of the same numbers.
constexpr int ReleaseStage = 4;

struct ParsedVersion
{
    QList<qint64> numbers;
    int stage = ReleaseStage;
    qint64 stageNumber = 0;
};

// Leaves `at` on the first character that is not a digit, and answers 0 without moving when there
// is none. Values above the bound all read as the bound, so they compare as equal.
qint64 readVersionNumber(const QString &text, qsizetype &at)
{
    qint64 value = 0;
    // Bounded so a long run of digits cannot overflow; no real version gets near.
    for (; at < text.size() && text[at].isDigit(); ++at)
        value = qMin<qint64>(value * 10 + text[at].digitValue(), Q_INT64_C(1) << 52);
    return value;
}

int stageOf(const QString &text, qsizetype &at)
{
    const QString rest = text.mid(at).toLower();
    // No entry is the beginning of another, so their order does not matter, only the ranks, which
    // must stay below ReleaseStage.
    static const std::pair<QString, int> stages[] = {
        {QStringLiteral("fc"), 3}, {QStringLiteral("rc"), 3}, {QStringLiteral("d"), 0},
        {QStringLiteral("a"), 1},  {QStringLiteral("b"), 2},
    };
    for (const auto &[letters, rank] : stages) {
        if (rest.startsWith(letters)) {
            at += letters.size();
            return rank;
        }
    }
    return ReleaseStage;
}

ParsedVersion parse(const QString &text)
{
    ParsedVersion version;
    qsizetype at = 0;
    const QString trimmed = text.trimmed();
    while (at < trimmed.size() && trimmed[at].isDigit()) {
        version.numbers.append(readVersionNumber(trimmed, at));
        // A dot is passed over only before a digit: "5.1.b2" stops at the second dot, where no
        // stage is found, and so counts as the release 5.1.
        if (at + 1 < trimmed.size() && trimmed[at] == QLatin1Char('.') && trimmed[at + 1].isDigit())
            ++at;
        else
            break;
    }
    version.stage = stageOf(trimmed, at);
    // A stage without a number keeps 0, so "5.0b" sorts before "5.0b1".
    if (version.stage != ReleaseStage)
        version.stageNumber = readVersionNumber(trimmed, at);
    return version;
}

int sign(qint64 difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

} // namespace

int compareToVersionString(const QString &version, const QString &other)
{
    // Decided before parsing, which would make an empty text equal to "0". Two empty texts also
    // answer 1, so swapping the arguments does not always flip the sign.
    if (other.trimmed().isEmpty())
        return 1;
    const ParsedVersion left = parse(version);
    const ParsedVersion right = parse(other);
    const qsizetype count = qMax(left.numbers.size(), right.numbers.size());
    for (qsizetype i = 0; i < count; ++i) {
        // value() gives 0 past the end of the shorter list: "5.1" against "5.1.2" reaches 0 - 2
        // and answers -1. The bound on parsed numbers keeps the subtraction from overflowing.
        const int order = sign(left.numbers.value(i) - right.numbers.value(i));
        if (order != 0)
            return order;
    }
    if (left.stage != right.stage)
        return sign(left.stage - right.stage);
    return sign(left.stageNumber - right.stageNumber);
}

bool isGreaterThanVerString(const QString &version, const QString &other, VersionOrEqual orEqual)
{
    const int order = compareToVersionString(version, other);
    return order > 0 || (order == 0 && orEqual == VersionOrEqual::Yes);
}
