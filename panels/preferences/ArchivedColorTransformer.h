#pragma once

#include "platform/bindings/ValueTransformer.h"

// A colour kept in the user settings as archived data, shown by a colour
// well as the colour: data that holds no colour reads as no colour.
class ArchivedColorTransformer : public ValueTransformer
{
public:
    static const QString &name();
    // Registers the shared instance under name().
    static void registerShared();

protected:
    QVariant transform(const QVariant &value) const override;
    QVariant reverseTransform(const QVariant &value) const override;
};
