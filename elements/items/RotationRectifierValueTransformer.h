#pragma once

#include "platform/bindings/ValueTransformer.h"

// "RotationRectifierVT": an element's stored rotation shown the way the user
// counts it (rectifiedRotation); the same rule takes it back. Nothing stays
// nothing.
class RotationRectifierValueTransformer : public ValueTransformer
{
public:
    static const RotationRectifierValueTransformer &sharedRotationRectifierValueTransformer();

protected:
    QVariant transform(const QVariant &value) const override;
    QVariant reverseTransform(const QVariant &value) const override;
};
