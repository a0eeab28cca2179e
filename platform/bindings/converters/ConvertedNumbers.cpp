/*
 * Reads loosely typed values as numbers: both public readers go through numberValue and then
 * narrow its double to their own type.
 */
#include "platform/bindings/converters/ConvertedNumbers.h"

#include "platform/values/VariantKinds.h"

#include <QString>

#include <cmath>
#include <limits>

namespace {

std::optional<double> numberValue(const QVariant &value)
{
    if (isIntegerVariant(value) || isRealVariant(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

} // namespace

std::optional<float> floatValue(const QVariant &value)
{
    const std::optional<double> number = numberValue(value);
    return number ? std::optional<float>(float(*number)) : std::nullopt;
}

std::optional<qint64> integerValue(const QVariant &value)
{
    const std::optional<double> number = numberValue(value);
    // Tested before the cast, as NaN, an infinity or a double too large for the integer type has
    // no defined conversion.
    if (!number || !std::isfinite(*number) || std::abs(*number) > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    // Cut towards zero, so 2.9 gives 2 and -1.5 gives -1.
    return qint64(std::trunc(*number));
}
