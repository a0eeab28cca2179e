#include "platform/store/SharedDecodedValues.h"

#include "platform/store/StoreValueCodec.h"

namespace {

// Longer than any day, time or colour, shorter than a styled title.
constexpr qsizetype longestSharedText = 256;

// An integer or a flag is read faster than it is looked up, and is held
// inside the value: sharing it saves nothing. Reading a floating-point
// number takes about a microsecond, and a calendar repeats the few it has
// (the corner of every event's look): those are looked up like texts.
bool isReadFasterThanLookedUp(AttributeType type)
{
    switch (type) {
    case AttributeType::Bool:
    case AttributeType::Int16:
    case AttributeType::Int32:
    case AttributeType::Int64:
        return true;
    case AttributeType::Float:
    case AttributeType::Double:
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
    if (text.size() > longestSharedText || isReadFasterThanLookedUp(type))
        return StoreValueCodec::decode(type, text, base64);
    ByText &table = m_tables[size_t(2 * int(type) + (base64 ? 1 : 0))];
    if (const auto known = table.find(text); known != table.end())
        return known->second;
    const QVariant value = StoreValueCodec::decode(type, text, base64);
    table.emplace(text.toString(), value);
    return value;
}
