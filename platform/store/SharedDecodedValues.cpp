#include "platform/store/SharedDecodedValues.h"

#include "platform/store/StoreValueCodec.h"

#include <QStringDecoder>

namespace {

// Longer than any day, time or colour, shorter than a styled title.
constexpr qsizetype longestSharedText = 256;
// The most texts kept of one attribute: far more than the values a
// calendar repeats (its colours, a day's times). Once as many are kept, the
// attribute is judged: found for fewer than one text looked up in
// `RepeatedShare`, its values are decoded alone from then on and those kept
// are let go; else the texts kept are still looked up, and no more are kept.
constexpr size_t MostKept = 4096;
constexpr qint64 RepeatedShare = 4;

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

QVariant SharedDecodedValues::decode(const AttributeDescription &attribute, QByteArrayView utf8, bool base64)
{
    if (utf8.size() > longestSharedText || isReadFasterThanLookedUp(attribute.type))
        return decodeAlone(attribute.type, utf8, base64);
    Seen &seen = m_seen[&attribute];
    if (!seen.sharing)
        return decodeAlone(attribute.type, utf8, base64);
    ByText &texts = seen.texts[base64 ? 1 : 0];
    ++seen.lookups;
    if (const auto known = texts.find(utf8); known != texts.end()) {
        ++seen.found;
        return known->second;
    }
    const QVariant value = decodeAlone(attribute.type, utf8, base64);
    if (seen.texts[0].size() + seen.texts[1].size() < MostKept)
        texts.emplace(utf8.toByteArray(), value);
    else if (seen.found * RepeatedShare < seen.lookups) {
        seen = Seen{};
        seen.sharing = false;
    }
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
