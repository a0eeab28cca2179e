#pragma once

#include "platform/bindings/ValueTransformer.h"

// "OnesBasedIndexVT": a zero-based index shown counted from one. Nothing
// stays nothing.
class OnesBasedIndexValueTransformer : public ValueTransformer
{
public:
    static const OnesBasedIndexValueTransformer &sharedOnesBasedIndexValueTransformer();

protected:
    QVariant transform(const QVariant &value) const override;
    QVariant reverseTransform(const QVariant &value) const override;
};
