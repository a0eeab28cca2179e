#include "platform/store/SharedDecodedValues.h"

#include "platform/store/StoreValueCodec.h"

namespace {

// Longer than any day, time or colour, shorter than a styled title.
constexpr qsizetype longestSharedText = 256;

} // namespace

QVariant SharedDecodedValues::decode(AttributeType type, QStringView text, bool base64)
{
    if (text.size() > longestSharedText)
        return StoreValueCodec::decode(type, text, base64);
    ByText &table = m_tables[size_t(2 * int(type) + (base64 ? 1 : 0))];
    if (const auto known = table.find(text); known != table.end())
        return known->second;
    const QVariant value = StoreValueCodec::decode(type, text, base64);
    table.emplace(text.toString(), value);
    return value;
}
