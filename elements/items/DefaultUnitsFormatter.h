#pragma once

#include "elements/items/UnitsFormatter.h"

// Writes a length in the unit of the "DisplayUnits" setting with the unit's
// abbreviation: whole points, or inches and centimetres to two decimals,
// without trailing zeros, in the user's locale.
class DefaultUnitsFormatter : public UnitsFormatter
{
public:
    static const DefaultUnitsFormatter &defaultUnitsFormatter();

    QString stringForLength(double points) const override;
};
