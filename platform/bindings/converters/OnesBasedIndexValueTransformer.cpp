/*
 * Shifts an index by one each way, after integerValue has cut off its fraction: 2.9 becomes 2 and
 * shows as 3.
 */
#include "platform/bindings/converters/OnesBasedIndexValueTransformer.h"

#include "platform/bindings/converters/ConvertedNumbers.h"

const OnesBasedIndexValueTransformer &OnesBasedIndexValueTransformer::sharedOnesBasedIndexValueTransformer()
{
    return sharedValueTransformer<OnesBasedIndexValueTransformer>(QStringLiteral("OnesBasedIndexVT"));
}

QVariant OnesBasedIndexValueTransformer::transform(const QVariant &value) const
{
    const std::optional<qint64> index = integerValue(value);
    // Negative indexes are shifted like the others, so -1 gives 0; only an unreadable value gives
    // an empty QVariant.
    return index ? QVariant(int(*index + 1)) : QVariant();
}

QVariant OnesBasedIndexValueTransformer::reverseTransform(const QVariant &value) const
{
    const std::optional<qint64> number = integerValue(value);
    return number ? QVariant(int(*number - 1)) : QVariant();
}
