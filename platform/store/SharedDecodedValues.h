#pragma once

#include "platform/store/AttributeDescription.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <array>
#include <unordered_map>

// Decodes the attribute values of one store file, once per distinct short
// text: a calendar repeats its colours, days and times from event to event,
// and equal values then share one copy instead of each holding its own.
// Long texts (styled titles) are rarely repeated and are decoded each time,
// integers and flags always.
class SharedDecodedValues
{
public:
    // As StoreValueCodec::decode, of the UTF-8 text of a file: a text seen
    // before is found by its bytes, without being decoded again.
    QVariant decode(AttributeType type, QByteArrayView utf8, bool base64);
    // The same for a value the file gives once (a repeated one, which later
    // elements name by its number): nothing is kept.
    QVariant decodeAlone(AttributeType type, QByteArrayView utf8, bool base64);

private:
    struct TextHash
    {
        using is_transparent = void;
        size_t operator()(QByteArrayView text) const { return qHash(text); }
    };
    struct TextEqual
    {
        using is_transparent = void;
        bool operator()(QByteArrayView a, QByteArrayView b) const { return a == b; }
    };
    using ByText = std::unordered_map<QByteArray, QVariant, TextHash, TextEqual>;

    // One text decoded at a time, into the same buffer.
    QString m_text;

    // One table for each type, plain and base64.
    std::array<ByText, 2 * (int(AttributeType::Variant) + 1)> m_tables;
};
