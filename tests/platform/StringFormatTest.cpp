/*
 * Checks stringWithFormat against a table of formats, argument lists and expected texts.
 */
#include "platform/strings/StringFormat.h"

#include <gtest/gtest.h>

TEST(StringFormatTest, FillsClassicPlaceholders)
{
    // %% and unknown conversions use up no argument, so in "%q %@" the x still goes to %@. %2$@
    // picks its argument by position, counted from 1, and %f without a precision gives six
    // decimals.
    const struct
    {
        const char *format;
        QVariantList arguments;
        const char *expected;
    } cases[] = {
        {"%@ %@", {QStringLiteral("January"), QStringLiteral("2007")}, "January 2007"},
        {"%@ %i", {QStringLiteral("Monthly"), 3}, "Monthly 3"},
        {"%@ %.0f", {QStringLiteral("Sans"), 9.0}, "Sans 9"},
        {"%d%% of %f", {50, 0.5}, "50% of 0.500000"},
        {"%2$@ before %1$@", {QStringLiteral("a"), QStringLiteral("b")}, "b before a"},
        // Missing arguments and unknown conversions stay as written.
        {"%@ and %@", {QStringLiteral("one")}, "one and %@"},
        {"100%", {}, "100%"},
        {"%q %@", {QStringLiteral("x")}, "%q x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stringWithFormat(QString::fromUtf8(c.format), c.arguments), QString::fromUtf8(c.expected)) << c.format;
}
