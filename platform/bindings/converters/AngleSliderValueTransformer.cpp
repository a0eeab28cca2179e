/*
 * Folds an angle into a slider's range and back, reading it through floatValue, so a string
 * holding a number works too.
 */
#include "platform/bindings/converters/AngleSliderValueTransformer.h"

#include "platform/bindings/converters/ConvertedNumbers.h"

const AngleSliderValueTransformer &AngleSliderValueTransformer::sharedAngleSliderValueTransformer()
{
    return sharedValueTransformer<AngleSliderValueTransformer>(QStringLiteral("AngleSliderVT"));
}

QVariant AngleSliderValueTransformer::transform(const QVariant &value) const
{
    const std::optional<float> angle = floatValue(value);
    if (!angle)
        return {};
    // One turn at most is taken off: 270 gives -90, while 269 stays as it is.
    return *angle > 269 ? *angle - 360 : *angle;
}

QVariant AngleSliderValueTransformer::reverseTransform(const QVariant &value) const
{
    const std::optional<float> angle = floatValue(value);
    if (!angle)
        return {};
    // -60 gives 300 again; zero and above pass unchanged.
    return *angle < 0 ? *angle + 360 : *angle;
}
