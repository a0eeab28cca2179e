#include "elements/items/DefaultUnitsFormatter.h"

#include "elements/items/UnitsValueTransformer.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QLocale>

#include <cmath>

const DefaultUnitsFormatter &DefaultUnitsFormatter::defaultUnitsFormatter()
{
    static const DefaultUnitsFormatter formatter;
    return formatter;
}

QString DefaultUnitsFormatter::stringForLength(double points) const
{
    const UnitsValueTransformer &units = UnitsValueTransformer::sharedUnitsValueTransformer();
    const UnitsValueTransformer::Unit unit = units.unit();
    const double factor = unit == UnitsValueTransformer::Points ? 1 : 100;
    const double value = std::round(units.transformedValue(points) * factor) / factor;
    const QString number = QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
    const QString format = unit == UnitsValueTransformer::Inches        ? QStringLiteral("InchesLengthFormat")
                           : unit == UnitsValueTransformer::Centimeters ? QStringLiteral("CentimetersLengthFormat")
                                                                        : QStringLiteral("PointsLengthFormat");
    return stringWithFormat(ovString(format), {number});
}
