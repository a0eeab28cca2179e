/*
 * Scales a fraction by a hundred and back in single precision, with no clamping: 1.5 gives 150.
 */
#include "platform/bindings/converters/NormalizedPercentageValueTransformer.h"

#include "platform/bindings/converters/ConvertedNumbers.h"

const NormalizedPercentageValueTransformer &NormalizedPercentageValueTransformer::sharedNormalizedPercentageValueTransformer()
{
    return sharedValueTransformer<NormalizedPercentageValueTransformer>(QStringLiteral("NormalizedPercentageVT"));
}

QVariant NormalizedPercentageValueTransformer::transform(const QVariant &value) const
{
    const std::optional<float> fraction = floatValue(value);
    return fraction ? QVariant(*fraction * 100.0f) : QVariant();
}

QVariant NormalizedPercentageValueTransformer::reverseTransform(const QVariant &value) const
{
    const std::optional<float> percentage = floatValue(value);
    // The product is formed in double and rounded to float once, at the end: 50 gives 0.5. An
    // unreadable value gives an empty QVariant.
    return percentage ? QVariant(float(double(*percentage) * 0.01)) : QVariant();
}
