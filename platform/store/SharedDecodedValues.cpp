#include "platform/store/SharedDecodedValues.h"

#include "platform/store/StoreValueCodec.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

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
    KeptTexts &texts = seen.texts[base64 ? 1 : 0];
    ++seen.lookups;
    const size_t hash = qHash(utf8);
    if (const QVariant *known = texts.find(utf8, hash)) {
        ++seen.found;
        return *known;
    }
    QVariant value = decodeAlone(attribute.type, utf8, base64);
    if (seen.texts[0].size() + seen.texts[1].size() < MostKept)
        texts.add(utf8, hash, value);
    else if (seen.found * RepeatedShare < seen.lookups) {
        seen = Seen{};
        seen.sharing = false;
    }
    return value;
}

QVariant SharedDecodedValues::decodeAlone(AttributeType type, QByteArrayView utf8, bool base64)
{
    if (std::optional<QVariant> plain = StoreValueCodec::decodePlain(type, utf8, base64))
        return *std::move(plain);
    // The tokenizer has checked the bytes are UTF-8. A leading U+FEFF is text
    // like any other, no byte order mark.
    const auto decodeInto = [utf8](auto *out) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QChar *begin = reinterpret_cast<QChar *>(out);
        return decoder.appendToBuffer(begin, utf8) - begin;
    };
    // A text as it is (a title) goes into the shared blocks at once.
    if (type == AttributeType::String && !base64 && !utf8.isEmpty())
        return m_texts.make(utf8.size(), decodeInto);
    m_text.resize(utf8.size());
    m_text.truncate(decodeInto(m_text.data()));
    return StoreValueCodec::decode(type, m_text, base64);
}

size_t SharedDecodedValues::KeptTexts::entryFor(QByteArrayView text, size_t hash) const
{
    const size_t mask = m_table.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Entry &entry = m_table[at];
        if (entry.value == 0
            || (entry.hash == hash && QByteArrayView(m_bytes.data() + entry.start, entry.length) == text))
            return at;
    }
}

const QVariant *SharedDecodedValues::KeptTexts::find(QByteArrayView text, size_t hash) const
{
    if (m_table.empty())
        return nullptr;
    const Entry &entry = m_table[entryFor(text, hash)];
    return entry.value == 0 ? nullptr : &m_values[entry.value - 1];
}

void SharedDecodedValues::KeptTexts::add(QByteArrayView text, size_t hash, const QVariant &value)
{
    // At most half full, so that a search soon meets a free entry.
    if (2 * (m_values.size() + 1) > m_table.size())
        grow();
    Entry &entry = m_table[entryFor(text, hash)];
    entry = {hash, quint32(m_bytes.size()), quint32(text.size()), quint32(m_values.size() + 1)};
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_values.push_back(value);
}

void SharedDecodedValues::KeptTexts::grow()
{
    std::vector<Entry> old = std::exchange(m_table, std::vector<Entry>(std::max<size_t>(16, 2 * m_table.size())));
    const size_t mask = m_table.size() - 1;
    for (const Entry &entry : old) {
        if (entry.value == 0)
            continue;
        size_t at = entry.hash & mask;
        while (m_table[at].value != 0)
            at = (at + 1) & mask;
        m_table[at] = entry;
    }
}
