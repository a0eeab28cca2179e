#pragma once

#include "platform/bindings/ValueTransformer.h"

// "LayoutPageVT": a layout's zero-based page index shown as its page
// number, -1 standing for no page both ways: a negative index, nothing or
// anything but a number (or a string holding one) shows -1; a page number
// below 1 stores -1.
class LayoutPageValueTransformer : public ValueTransformer
{
public:
    static const LayoutPageValueTransformer &sharedLayoutPageValueTransformer();

protected:
    QVariant transform(const QVariant &value) const override;
    QVariant reverseTransform(const QVariant &value) const override;
};
