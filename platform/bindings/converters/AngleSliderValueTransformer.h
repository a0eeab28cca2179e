#pragma once

#include "platform/bindings/ValueTransformer.h"

// "AngleSliderVT": lets a rotation slider run from -90 to 270, so an angle
// above 269 sits at its negative twin (300 at -60). Nothing stays nothing.
class AngleSliderValueTransformer : public ValueTransformer
{
public:
    static const AngleSliderValueTransformer &sharedAngleSliderValueTransformer();

protected:
    QVariant transform(const QVariant &value) const override;
    QVariant reverseTransform(const QVariant &value) const override;
};
