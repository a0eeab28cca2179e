/*
 * Turns lengths and angles into field text and back. Lengths go through the default units
 * formatter and angles through QLocale; the length parsers share one helper and differ in the
 * range they let through.
 */
#include "panels/BoundFormats.h"

#include "elements/units/UnitsFormatter.h"

#include <QLocale>

#include <cmath>

namespace {

const QString DegreeSign = QStringLiteral("\u00B0");

std::optional<float> length(const QString &text)
{
    return UnitsFormatter::defaultUnitsFormatter().valueForString(text);
}

} // namespace

QString formatLength(const QVariant &value)
{
    return UnitsFormatter::defaultUnitsFormatter().stringForObjectValue(value);
}

std::optional<QVariant> parseLength(const QString &text)
{
    const std::optional<float> points = length(text);
    return points ? std::optional<QVariant>(*points) : std::nullopt;
}

std::optional<QVariant> parseExtent(const QString &text)
{
    const std::optional<float> points = length(text);
    return points && *points > 0 ? std::optional<QVariant>(*points) : std::nullopt;
}

std::optional<QVariant> parseNonNegativeLength(const QString &text)
{
    const std::optional<float> points = length(text);
    return points && *points >= 0 ? std::optional<QVariant>(*points) : std::nullopt;
}

QString formatAngle(const QVariant &value)
{
    bool ok = false;
    const double degrees = value.toDouble(&ok);
    return ok ? QLocale().toString(degrees, 'f', 1) + DegreeSign : QString();
}

std::optional<QVariant> parseAngle(const QString &text)
{
    QString number = text.trimmed();
    if (number.endsWith(DegreeSign))
        number.chop(1);
    // Trimmed again for a space before the sign: "45 °" becomes "45 ", then "45".
    number = number.trimmed();
    bool ok = false;
    float degrees = QLocale().toFloat(number, &ok);
    // The C form is tried only after the user's form fails, so text that both could read takes the
    // user's meaning.
    if (!ok)
        degrees = QLocale::c().toFloat(number, &ok);
    // toFloat() also accepts "inf" and "nan", which are no angles.
    if (!ok || !std::isfinite(degrees))
        return std::nullopt;
    return QVariant(degrees);
}
