/*
 * Leaves the unit conversion to the base class and rounds its result to an int.
 */
#include "panels/WholePointsTransformer.h"

#include <cmath>

const QString &WholePointsTransformer::name()
{
    static const QString name = QStringLiteral("WholePointsVT");
    return name;
}

void WholePointsTransformer::registerShared()
{
    sharedValueTransformer<WholePointsTransformer>(name());
}

QVariant WholePointsTransformer::reverseTransform(const QVariant &value) const
{
    const QVariant points = UnitsValueTransformer::reverseTransform(value);
    return points.isValid() ? QVariant(int(std::lround(points.toDouble()))) : points;
}
