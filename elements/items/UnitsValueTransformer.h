#pragma once

// Turns a length in points into the unit of the "DisplayUnits" setting:
// 0 points, 1 inches (72 points each), 2 centimetres (28.35 points each).
// Another setting shows points.
class UnitsValueTransformer
{
public:
    enum Unit {
        Points = 0,
        Inches = 1,
        Centimeters = 2,
    };

    static const UnitsValueTransformer &sharedUnitsValueTransformer();

    // The unit the setting names now.
    Unit unit() const;
    double transformedValue(double points) const;
};
