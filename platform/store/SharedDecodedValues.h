#pragma once

#include "platform/store/AttributeDescription.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <array>
#include <unordered_map>

// Decodes the attribute values of one store file, sharing the values that
// repeat: a calendar repeats its colours, times and rule parts from event to
// event, and equal values then share one copy instead of each holding its
// own. A bounded number of each attribute's texts are kept, and whether its
// values repeat is learnt as they come: one whose values are mostly each
// their own (the titles of a calendar) is not looked up, nor its texts kept,
// once that shows. Long texts (styled titles) are rarely repeated and are
// decoded each time, integers and flags always.
class SharedDecodedValues
{
public:
    // As StoreValueCodec::decode of `attribute`'s type, of the UTF-8 text of
    // a file: a text of the attribute seen before is found by its bytes,
    // without being decoded again.
    QVariant decode(const AttributeDescription &attribute, QByteArrayView utf8, bool base64);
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

    // One attribute's values seen, plain and base64, and how often a text
    // was found among them.
    struct Seen
    {
        std::array<ByText, 2> texts;
        qint64 lookups = 0;
        qint64 found = 0;
        bool sharing = true;
    };

    // One text decoded at a time, into the same buffer.
    QString m_text;
    std::unordered_map<const AttributeDescription *, Seen> m_seen;
};
