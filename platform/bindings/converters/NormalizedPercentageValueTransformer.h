#pragma once

#include "platform/bindings/ValueTransformer.h"

// "NormalizedPercentageVT": a fraction (an opacity from 0 to 1) shown as a
// percentage. Nothing stays nothing.
class NormalizedPercentageValueTransformer : public ValueTransformer
{
public:
    static const NormalizedPercentageValueTransformer &sharedNormalizedPercentageValueTransformer();

protected:
    QVariant transform(const QVariant &value) const override;
    QVariant reverseTransform(const QVariant &value) const override;
};
