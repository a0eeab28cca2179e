/*
 * Runs pairs of version strings through compareToVersionString and expects exactly 1, 0 or -1 for
 * the first against the second, then checks how isGreaterThanVerString treats equal versions.
 */
#include "platform/info/VersionString.h"

#include <gtest/gtest.h>

TEST(VersionStringTest, ComparesAsPeopleWriteVersions)
{
    // Parts compare as numbers, so 5.0.10 is above 5.0.9 because 10 exceeds 9, and a missing part
    // counts as zero, so 5.1 equals 5.1.0. The stage letters outrank the number after them: 5.0b2
    // is above 5.0a9. Letter case does not matter.
    const struct
    {
        const char *version;
        const char *other;
        int order;
    } cases[] = {
        {"5.0.4", "5.0.4", 0},  {"5.1", "5.1.0", 0},   {"5.0.4", "5.0.3", 1},  {"5.0.10", "5.0.9", 1},
        {"5.0d1", "5.0", -1},   {"5.0d1", "5.0a1", -1}, {"5.0b2", "5.0a9", 1},  {"5.0fc1", "5.0b9", 1},
        {"5.0RC2", "5.0rc1", 1}, {"5.0", "5.0fc3", 1},  {"5.0.1", "5.0", 1},    {"6", "5.9.9", 1},
        {"5.0.4", "", 1},        {"", "5.0", -1},
        // The update check's cases: a later version is greater, a pre-release
        // below its release, and a beta of a later line above this release.
        {"5.0.4", "5.0.5", -1},  {"5.0", "5.0.0", 0},  {"5.0.4b2", "5.0.4", -1}, {"6.0b1", "5.0.4", 1},
        {"5.0.4", "6.0b1", -1},  {"5.0b1", "5.0d1", 1}, {"5.0rc1", "5.0b3", 1},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(std::string(testCase.version) + " / " + testCase.other);
        EXPECT_EQ(compareToVersionString(QString::fromLatin1(testCase.version), QString::fromLatin1(testCase.other)),
                  testCase.order);
    }
    EXPECT_EQ(compareToVersionString(QStringLiteral("5.0"), QString()), 1) << "null counts as older";
    EXPECT_TRUE(isGreaterThanVerString(QStringLiteral("5.0"), QStringLiteral("5.0"), VersionOrEqual::Yes));
    EXPECT_FALSE(isGreaterThanVerString(QStringLiteral("5.0"), QStringLiteral("5.0"), VersionOrEqual::No));
}
