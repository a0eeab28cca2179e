#include "platform/store/SharedDecodedValues.h"

#include "platform/store/StoreValueCodec.h"

#include <QStringDecoder>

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

QVariant SharedDecodedValues::decode(AttributeType type, QByteArrayView utf8, bool base64)
{
    if (utf8.size() > longestSharedText || isReadFasterThanLookedUp(type))
        return decodeAlone(type, utf8, base64);
    ByText &table = m_tables[size_t(2 * int(type) + (base64 ? 1 : 0))];
    if (const auto known = table.find(utf8); known != table.end())
        return known->second;
    const QVariant value = decodeAlone(type, utf8, base64);
    table.emplace(utf8.toByteArray(), value);
    return value;
}

QVariant SharedDecodedValues::decodeAlone(AttributeType type, QByteArrayView utf8, bool base64)
{
    // The tokenizer has checked the bytes are UTF-8. A leading U+FEFF is text
    // like any other, no byte order mark.
    m_text.resize(utf8.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    m_text.truncate(decoder.appendToBuffer(m_text.data(), utf8) - m_text.constData());
    return StoreValueCodec::decode(type, m_text, base64);
}
