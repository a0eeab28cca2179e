#include "widgets/strings/NumericComparison.h"

#include <QChar>
#include <QList>
#include <QString>

namespace {
// Code points of the folded text, so digit runs and surrogate pairs are
// each looked at whole.
QList<char32_t> foldedCodePoints(QStringView text)
{
    QList<char32_t> points;
    for (const char32_t point : text.toString().toCaseFolded().toUcs4())
        points.append(point);
    return points;
}

int digitValue(char32_t point)
{
    return QChar::digitValue(point);
}

// Compares the digit runs starting at `l` and `r` and moves both past them.
std::weak_ordering compareDigitRuns(const QList<char32_t> &left, qsizetype &l, const QList<char32_t> &right,
                                    qsizetype &r)
{
    const auto skipZeros = [](const QList<char32_t> &points, qsizetype &i) {
        while (i < points.size() && digitValue(points[i]) == 0)
            ++i;
    };
    const auto runEnd = [](const QList<char32_t> &points, qsizetype i) {
        while (i < points.size() && digitValue(points[i]) >= 0)
            ++i;
        return i;
    };
    skipZeros(left, l);
    skipZeros(right, r);
    const qsizetype leftEnd = runEnd(left, l);
    const qsizetype rightEnd = runEnd(right, r);
    // Without leading zeros, the longer run is the larger number.
    if (const auto byLength = (leftEnd - l) <=> (rightEnd - r); byLength != 0) {
        l = leftEnd;
        r = rightEnd;
        return byLength;
    }
    std::weak_ordering order = std::weak_ordering::equivalent;
    for (; l < leftEnd; ++l, ++r) {
        if (order == 0)
            order = digitValue(left[l]) <=> digitValue(right[r]);
    }
    return order;
}
} // namespace

std::weak_ordering caseInsensitiveNumericCompare(QStringView left, QStringView right)
{
    const QList<char32_t> a = foldedCodePoints(left);
    const QList<char32_t> b = foldedCodePoints(right);
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (digitValue(a[i]) >= 0 && digitValue(b[j]) >= 0) {
            if (const auto order = compareDigitRuns(a, i, b, j); order != 0)
                return order;
            continue;
        }
        if (const auto order = a[i] <=> b[j]; order != 0)
            return order;
        ++i;
        ++j;
    }
    return (a.size() - i) <=> (b.size() - j);
}
