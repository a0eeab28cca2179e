#pragma once

#include "elements/units/UnitsValueTransformer.h"

// "WholePointsVT": as "UnitsVT", for lengths kept in whole points (a
// layout's margins): a length typed in the display unit is stored rounded
// to the nearest point.
class WholePointsTransformer : public UnitsValueTransformer
{
public:
    static const QString &name();
    // Registers the shared instance under name().
    static void registerShared();

protected:
    QVariant reverseTransform(const QVariant &value) const override;
};
