/*
 * Converts between page index and page number through integerValue, folding unreadable input and
 * out-of-range numbers into -1.
 */
#include "platform/bindings/converters/LayoutPageValueTransformer.h"

#include "platform/bindings/converters/ConvertedNumbers.h"

const LayoutPageValueTransformer &LayoutPageValueTransformer::sharedLayoutPageValueTransformer()
{
    return sharedValueTransformer<LayoutPageValueTransformer>(QStringLiteral("LayoutPageVT"));
}

QVariant LayoutPageValueTransformer::transform(const QVariant &value) const
{
    const std::optional<qint64> index = integerValue(value);
    // Index 0 gives 1; -0.5 is cut to 0 first and so gives 1 too.
    return index && *index >= 0 ? int(*index + 1) : -1;
}

QVariant LayoutPageValueTransformer::reverseTransform(const QVariant &value) const
{
    const std::optional<qint64> number = integerValue(value);
    // Page 1 gives index 0.
    return number && *number > 0 ? int(*number - 1) : -1;
}
