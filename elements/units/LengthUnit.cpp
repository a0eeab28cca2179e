#include "elements/units/LengthUnit.h"

#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"

namespace {

constexpr double PointsPerInch = 72.0;
constexpr double PointsPerCentimeter = 28.35;

double pointsPerUnit(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Inches:
        return PointsPerInch;
    case LengthUnit::Centimeters:
        return PointsPerCentimeter;
    case LengthUnit::Points:
        break;
    }
    return 1;
}

std::optional<LengthUnit> unitOfCode(int code)
{
    if (code < 0 || code > 2)
        return std::nullopt;
    return LengthUnit(code);
}

} // namespace

LengthUnit lengthUnitOfCode(long long code)
{
    return code == 1 || code == 2 ? LengthUnit(code) : LengthUnit::Points;
}

LengthUnit displayUnit()
{
    return lengthUnitOfCode(UserSettings::standard().integerForKey(OVDisplayUnits));
}

float transformUnitsValue(float value, LengthUnit from, LengthUnit to)
{
    if (from == to)
        return value;
    return float(double(value) * pointsPerUnit(from) / pointsPerUnit(to));
}

std::optional<float> transformUnitsValue(float value, int from, int to)
{
    const std::optional<LengthUnit> source = unitOfCode(from);
    const std::optional<LengthUnit> target = unitOfCode(to);
    if (!source || !target)
        return std::nullopt;
    return transformUnitsValue(value, *source, *target);
}
