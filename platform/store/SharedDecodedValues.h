#pragma once

#include "platform/store/AttributeDescription.h"

#include <QString>
#include <QStringView>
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
    // As StoreValueCodec::decode.
    QVariant decode(AttributeType type, QStringView text, bool base64);

private:
    struct TextHash
    {
        using is_transparent = void;
        size_t operator()(QStringView text) const { return qHash(text); }
    };
    struct TextEqual
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };
    using ByText = std::unordered_map<QString, QVariant, TextHash, TextEqual>;

    // One table for each type, plain and base64.
    std::array<ByText, 2 * (int(AttributeType::Variant) + 1)> m_tables;
};
