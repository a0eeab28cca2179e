#pragma once

#include <QString>

// How the program shows a length to the user: converted from points into
// the unit of the "DisplayUnits" setting (points, inches or centimetres) and
// formatted with that unit's precision. The application supplies it.
class UnitsFormatter
{
public:
    virtual ~UnitsFormatter() = default;

    virtual QString stringForLength(double points) const = 0;
};
