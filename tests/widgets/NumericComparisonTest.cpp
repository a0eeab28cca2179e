/*
 * Checks a string order that ignores case and reads runs of digits as numbers, first pair by pair
 * and then through a sort. The pairs are compared in both directions, since a sort relies on the
 * two answers mirroring each other.
 */
#include "widgets/strings/NumericComparison.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Reduces the ordering to -1, 0 or 1, so that it can stand in the table and be negated for the
// swapped pair.
int sign(std::weak_ordering order)
{
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
} // namespace

TEST(NumericComparisonTest, ComparesLettersWithoutCaseAndDigitRunsByValue)
{
    struct Case
    {
        const char *left;
        const char *right;
        int order;
    };
    const Case cases[] = {
        {"Name2", "name10", -1},
        {"name9", "name10", -1},
        {"Week 10", "week 9", 1},
        {"ABC", "abc", 0},
        {"file007", "file7", 0},
        {"file7a", "file7b", -1},
        {"x10y2", "x10y10", -1},
        {"a", "a1", -1},
        {"", "a", -1},
        {"1", "a", -1}, // a digit against a letter compares as the digit
        // Longer than any integer: still by value.
        {"v123456789012345678901234567890", "v123456789012345678901234567891", -1},
        {"v99999999999999999999999999999", "v100000000000000000000000000000", -1},
        {"Straße 2", "STRASSE 2", 1}, // simple folding: ß stays one letter
        {"item \u0663", "item 10", -1}, // an Arabic-Indic 3 counts as 3
        {"\U0001F600 2", "\U0001F600 10", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " / " << c.right);
        const QString left = QString::fromUtf8(c.left);
        const QString right = QString::fromUtf8(c.right);
        EXPECT_EQ(sign(caseInsensitiveNumericCompare(left, right)), c.order);
        // Equal pairs such as "file007" and "file7" must give 0 here too.
        EXPECT_EQ(sign(caseInsensitiveNumericCompare(right, left)), -c.order);
    }
}

TEST(NumericComparisonTest, SortsTitlesAsPeopleCountThem)
{
    QStringList titles{"Month 12", "month 1", "Month 2", "Week 10", "week 9", "Month 10"};
    // Of two titles, the one with the smaller number comes first after equal words: "Month 2" goes
    // before "Month 10", although '1' sorts before '2'.
    std::stable_sort(titles.begin(), titles.end(),
                     [](const QString &a, const QString &b) { return caseInsensitiveNumericCompare(a, b) < 0; });
    EXPECT_EQ(titles, (QStringList{"month 1", "Month 2", "Month 10", "Month 12", "week 9", "Week 10"}));
}
