#pragma once

#include "platform/bindings/ValueTransformer.h"

// "UnitsVT": a length in points shown in the unit of the "DisplayUnits"
// setting, and a length in that unit stored back in points. Nothing stays
// nothing, and so does anything that is not a number.
class UnitsValueTransformer : public ValueTransformer
{
public:
    static const UnitsValueTransformer &sharedUnitsValueTransformer();

protected:
    QVariant transform(const QVariant &value) const override;
    QVariant reverseTransform(const QVariant &value) const override;
};
