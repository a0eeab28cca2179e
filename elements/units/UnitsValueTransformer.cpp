#include "elements/units/UnitsValueTransformer.h"

#include "elements/units/LengthUnit.h"
#include "platform/bindings/converters/ConvertedNumbers.h"

namespace {

QVariant converted(const QVariant &value, LengthUnit from, LengthUnit to)
{
    const std::optional<float> length = floatValue(value);
    return length ? QVariant(transformUnitsValue(*length, from, to)) : QVariant();
}

} // namespace

const UnitsValueTransformer &UnitsValueTransformer::sharedUnitsValueTransformer()
{
    return sharedValueTransformer<UnitsValueTransformer>(QStringLiteral("UnitsVT"));
}

QVariant UnitsValueTransformer::transform(const QVariant &value) const
{
    return converted(value, LengthUnit::Points, displayUnit());
}

QVariant UnitsValueTransformer::reverseTransform(const QVariant &value) const
{
    return converted(value, displayUnit(), LengthUnit::Points);
}
