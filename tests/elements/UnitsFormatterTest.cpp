#include "elements/units/UnitsFormatter.h"
#include "elements/units/UnitsValueTransformer.h"
#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"
#include "support/ScopedDefaultLocale.h"
#include "support/ScopedUserSetting.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

// What a field bound through "UnitsVT" stores for the text typed: points, or
// nothing when the text is refused.
std::optional<float> storedPoints(const UnitsFormatter &formatter, const QString &text)
{
    const std::optional<float> typed = formatter.valueForString(text);
    if (!typed)
        return std::nullopt;
    return UnitsValueTransformer::sharedUnitsValueTransformer().reverseTransformedValue(*typed).toFloat();
}

} // namespace

TEST(UnitsFormatter, ReadsTypedLengthsInTheDisplayUnitOrTheUnitTyped)
{
    const ScopedUserSetting kept(OVDisplayUnits);
    const struct
    {
        int units;
        QLocale locale;
        const char *typed;
        std::optional<float> points;
        std::optional<float> minimum = std::nullopt;
    } cases[] = {
        {1, English, "5 cm", 141.75f},
        {1, English, "1 in", 72},
        {1, English, "144 PT", 144},
        {1, English, "1in", 72},
        {1, English, "2.5", 180},
        {1, English, " 3 in and more", 216},
        {2, English, "10", 283.5f},
        {5, English, "12", 12},
        {0, English, "-2", 0, 0.0f},
        {2, English, "-1", -28.35f},
        {2, German, "2,5", 70.875f},
        {2, German, "2.5 cm", 70.875f},
        // Refused: the field keeps the model's value.
        {1, English, "", std::nullopt},
        {1, English, "   ", std::nullopt},
        {1, English, "5 furlongs", std::nullopt},
        {1, English, "abc", std::nullopt},
        {1, English, "2,5", std::nullopt},
        {1, English, ".", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + " " + c.locale.name().toStdString() + " \"" + c.typed + "\"");
        const ScopedDefaultLocale locale(c.locale);
        UserSettings::standard().setInteger(c.units, OVDisplayUnits);
        UnitsFormatter formatter;
        formatter.setMinimum(c.minimum);
        const std::optional<float> points = storedPoints(formatter, QString::fromUtf8(c.typed));
        ASSERT_EQ(points.has_value(), c.points.has_value());
        if (points) {
            EXPECT_FLOAT_EQ(*points, *c.points);
        }
    }
}

TEST(UnitsFormatter, WritesLengthsWithTheUnitsPrecisionInTheUsersLocale)
{
    const ScopedUserSetting kept(OVDisplayUnits);
    const struct
    {
        int units;
        QLocale locale;
        double points;
        const char *text;
    } cases[] = {
        {1, English, 144, "2.00 in"},   {1, English, 18, "0.25 in"},    {0, English, 612, "612.0 pt"},
        {0, English, 595.33, "595.3 pt"}, {2, English, 595, "20.99 cm"}, {2, English, 28.35, "1.00 cm"},
        {0, English, -3, "-3.0 pt"},    {1, English, -0.001, "0.00 in"}, {7, English, 72, "72.0 pt"},
        {2, German, 70.875, "2,50 cm"}, {0, English, 12345, "12345.0 pt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + " " + std::to_string(c.points));
        const ScopedDefaultLocale locale(c.locale);
        UserSettings::standard().setInteger(c.units, OVDisplayUnits);
        const UnitsFormatter &formatter = UnitsFormatter::defaultUnitsFormatter();
        EXPECT_EQ(formatter.stringForLength(c.points), QString::fromUtf8(c.text));
        const QVariant shown = UnitsValueTransformer::sharedUnitsValueTransformer().transformedValue(float(c.points));
        EXPECT_EQ(formatter.stringForObjectValue(shown), QString::fromUtf8(c.text)) << "as a bound field shows it";
    }
}
