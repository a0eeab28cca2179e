#pragma once

#include <optional>

// The units lengths are shown and typed in, by their codes in the
// "DisplayUnits" setting. The model stores every length in points.
enum class LengthUnit {
    Points = 0,
    Inches = 1,
    Centimeters = 2,
};

// The unit of a "DisplayUnits" code: any code but 1 and 2 counts as points.
LengthUnit lengthUnitOfCode(long long code);
// The unit the "DisplayUnits" setting names now.
LengthUnit displayUnit();

// `value` in unit code `from` turned into unit code `to`, in single
// precision; nothing for a code that names no unit. Every conversion goes
// through points (72 to the inch, 28.35 to the centimetre), so a length
// typed in one unit and stored in points reads back as typed.
std::optional<float> transformUnitsValue(float value, int from, int to);
float transformUnitsValue(float value, LengthUnit from, LengthUnit to);
