#include "elements/items/UnitsValueTransformer.h"

#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"

namespace {

constexpr double PointsPerInch = 72;
constexpr double PointsPerCentimeter = 28.35;

} // namespace

const UnitsValueTransformer &UnitsValueTransformer::sharedUnitsValueTransformer()
{
    static const UnitsValueTransformer transformer;
    return transformer;
}

UnitsValueTransformer::Unit UnitsValueTransformer::unit() const
{
    const qint64 setting = UserSettings::standard().integerForKey(OVDisplayUnits);
    return setting == Inches || setting == Centimeters ? Unit(setting) : Points;
}

double UnitsValueTransformer::transformedValue(double points) const
{
    switch (unit()) {
    case Inches:
        return points / PointsPerInch;
    case Centimeters:
        return points / PointsPerCentimeter;
    case Points:
        break;
    }
    return points;
}
