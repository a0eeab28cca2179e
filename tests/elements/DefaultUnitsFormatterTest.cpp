#include "elements/items/DefaultUnitsFormatter.h"
#include "model/ModelConstants.h"
#include "support/ScopedDefaultLocale.h"
#include "support/ScopedUserSetting.h"

#include <gtest/gtest.h>

TEST(DefaultUnitsFormatter, WritesLengthsInTheDisplayUnitWithItsAbbreviation)
{
    const ScopedUserSetting kept(OVDisplayUnits);
    const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct
    {
        int units;
        double points;
        const char *text;
    } cases[] = {
        {0, 612, "612 pt"},    {0, 595.3, "595 pt"},  {1, 612, "8.5 in"},   {1, 18, "0.25 in"},
        {2, 595, "20.99 cm"}, {2, 28.35, "1 cm"},    {7, 72, "72 pt"},
    };
    for (const auto &c : cases) {
        UserSettings::standard().setInteger(c.units, OVDisplayUnits);
        EXPECT_EQ(DefaultUnitsFormatter::defaultUnitsFormatter().stringForLength(c.points), QString::fromUtf8(c.text))
            << c.units << " " << c.points;
    }
}
