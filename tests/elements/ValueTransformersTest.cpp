#include "elements/ElementValueTransformers.h"
#include "elements/items/RotationRectifierValueTransformer.h"
#include "model/ModelConstants.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/ValueTransformer.h"
#include "platform/bindings/converters/AngleSliderValueTransformer.h"
#include "platform/settings/UserSettings.h"
#include "support/ScopedUserSetting.h"

#include <gtest/gtest.h>

TEST(ValueTransformers, ConvertEachWayWithTheirEdgeCases)
{
    registerElementValueTransformers();
    const ScopedUserSetting kept(OVDisplayUnits);
    UserSettings::standard().setInteger(1, OVDisplayUnits);
    const QVariant multiple = QVariant::fromValue(BindingMarker::MultipleValues);
    enum Direction { Forward, Reverse };
    const struct
    {
        const char *name;
        Direction direction;
        QVariant given;
        QVariant expected;
    } cases[] = {
        {"NormalizedPercentageVT", Forward, 0.5f, 50.0f},
        {"NormalizedPercentageVT", Reverse, 50.0f, 0.5f},
        {"NormalizedPercentageVT", Forward, 1.0f, 100.0f},
        {"NormalizedPercentageVT", Forward, QVariant(), QVariant()},
        {"AngleSliderVT", Forward, 269.0f, 269.0f},
        {"AngleSliderVT", Forward, 269.5f, -90.5f},
        {"AngleSliderVT", Forward, 270.0f, -90.0f},
        {"AngleSliderVT", Forward, 300.0f, -60.0f},
        {"AngleSliderVT", Reverse, -0.5f, 359.5f},
        {"AngleSliderVT", Reverse, 0.0f, 0.0f},
        {"RotationRectifierVT", Forward, 0.0f, 0.0f},
        {"RotationRectifierVT", Reverse, 0.0f, 0.0f},
        {"RotationRectifierVT", Forward, 360.0f, 0.0f},
        {"RotationRectifierVT", Forward, 90.0f, 270.0f},
        {"RotationRectifierVT", Forward, 45.0f, 315.0f},
        {"RotationRectifierVT", Reverse, 315.0f, 45.0f},
        {"OnesBasedIndexVT", Forward, 0, 1},
        {"OnesBasedIndexVT", Reverse, 1, 0},
        {"OnesBasedIndexVT", Forward, QVariant(), QVariant()},
        {"LayoutPageVT", Forward, 0, 1},
        {"LayoutPageVT", Forward, -3, -1},
        {"LayoutPageVT", Forward, QStringLiteral("4"), 5},
        {"LayoutPageVT", Forward, QVariant(), -1},
        {"LayoutPageVT", Forward, QStringLiteral("four"), -1},
        {"LayoutPageVT", Reverse, 1, 0},
        {"LayoutPageVT", Reverse, 0, -1},
        {"LayoutPageVT", Reverse, QVariant(), -1},
        {"UnitsVT", Forward, 144.0f, 2.0f},
        {"UnitsVT", Reverse, 2.0f, 144.0f},
        {"UnitsVT", Forward, QVariant(), QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.direction == Forward ? " forward " : " reverse ")
                     + c.given.toString().toStdString());
        const ValueTransformer *transformer = ValueTransformer::valueTransformerForName(QString::fromLatin1(c.name));
        ASSERT_NE(transformer, nullptr);
        const auto convert = [&](const QVariant &value) {
            return c.direction == Forward ? transformer->transformedValue(value)
                                          : transformer->reverseTransformedValue(value);
        };
        EXPECT_EQ(convert(c.given), c.expected);
        EXPECT_EQ(convert(multiple), multiple) << "markers pass unchanged";
    }
}

TEST(ValueTransformers, EachNameHasOneSharedConverter)
{
    registerElementValueTransformers();
    EXPECT_EQ(ValueTransformer::valueTransformerForName(QStringLiteral("AngleSliderVT")),
              &AngleSliderValueTransformer::sharedAngleSliderValueTransformer());
    EXPECT_EQ(ValueTransformer::valueTransformerForName(QStringLiteral("RotationRectifierVT")),
              &RotationRectifierValueTransformer::sharedRotationRectifierValueTransformer());
    const AngleSliderValueTransformer another;
    ValueTransformer::setValueTransformer(&another, QStringLiteral("AngleSliderVT"));
    EXPECT_EQ(ValueTransformer::valueTransformerForName(QStringLiteral("AngleSliderVT")),
              &AngleSliderValueTransformer::sharedAngleSliderValueTransformer());
    EXPECT_EQ(ValueTransformer::valueTransformerForName(QStringLiteral("NoSuchVT")), nullptr);
}
