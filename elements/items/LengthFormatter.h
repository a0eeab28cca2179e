#pragma once

#include <QString>

// How the program writes a length for the user: converted from points into
// the display unit and formatted with that unit's precision. UnitsFormatter
// is the program's; tests put simpler ones in its place.
class LengthFormatter
{
public:
    virtual ~LengthFormatter() = default;

    virtual QString stringForLength(double points) const = 0;
};
