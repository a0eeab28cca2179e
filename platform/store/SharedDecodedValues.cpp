#include "platform/store/SharedDecodedValues.h"

#include "platform/store/StoreValueCodec.h"

namespace {

// Longer than any day, time or colour, shorter than a styled title.
constexpr qsizetype longestSharedText = 256;

// A number or flag is held inside the value itself: sharing it saves
// nothing, and looking it up costs more than reading it.
bool holdsItsValueInline(AttributeType type)
{
    switch (type) {
    case AttributeType::Bool:
    case AttributeType::Int16:
    case AttributeType::Int32:
    case AttributeType::Int64:
    case AttributeType::Float:
    case AttributeType::Double:
        return true;
    case AttributeType::String:
    case AttributeType::Date:
    case AttributeType::Data:
    case AttributeType::Variant:
        return false;
    }
    return false;
}

} // namespace

QVariant SharedDecodedValues::decode(AttributeType type, QStringView text, bool base64)
{
    if (text.size() > longestSharedText || holdsItsValueInline(type))
        return StoreValueCodec::decode(type, text, base64);
    ByText &table = m_tables[size_t(2 * int(type) + (base64 ? 1 : 0))];
    if (const auto known = table.find(text); known != table.end())
        return known->second;
    const QVariant value = StoreValueCodec::decode(type, text, base64);
    table.emplace(text.toString(), value);
    return value;
}
