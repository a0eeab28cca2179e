#include "elements/items/RotationRectifierValueTransformer.h"

#include "elements/items/RotationRectifier.h"
#include "platform/bindings/converters/ConvertedNumbers.h"

const RotationRectifierValueTransformer &RotationRectifierValueTransformer::sharedRotationRectifierValueTransformer()
{
    return sharedValueTransformer<RotationRectifierValueTransformer>(QStringLiteral("RotationRectifierVT"));
}

QVariant RotationRectifierValueTransformer::transform(const QVariant &value) const
{
    const std::optional<float> degrees = floatValue(value);
    return degrees ? QVariant(rectifiedRotation(*degrees)) : QVariant();
}

QVariant RotationRectifierValueTransformer::reverseTransform(const QVariant &value) const
{
    return transform(value);
}
