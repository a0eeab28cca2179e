#pragma once

#include "platform/store/AttributeDescription.h"
#include "platform/store/SharedTextBlocks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <array>
#include <unordered_map>
#include <vector>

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
    // The texts kept of one attribute and their values, found by their
    // bytes: a flat table of hashes and places, the texts in one buffer.
    // Finding one of a year's hundreds of thousands of times reads the
    // table entry and the text, not a chain of nodes and keys each in a
    // piece of memory of its own.
    class KeptTexts
    {
    public:
        const QVariant *find(QByteArrayView text, size_t hash) const;
        void add(QByteArrayView text, size_t hash, const QVariant &value);
        size_t size() const { return m_values.size(); }

    private:
        struct Entry
        {
            size_t hash = 0;
            quint32 start = 0;
            quint32 length = 0;
            // The value's index plus one; 0 for a free entry.
            quint32 value = 0;
        };
        // Where `hash` goes: its entry, or the free one to take.
        size_t entryFor(QByteArrayView text, size_t hash) const;
        void grow();

        std::vector<Entry> m_table;
        std::vector<char> m_bytes;
        std::vector<QVariant> m_values;
    };

    // One attribute's values seen, plain and base64, and how often a text
    // was found among them.
    struct Seen
    {
        std::array<KeptTexts, 2> texts;
        qint64 lookups = 0;
        qint64 found = 0;
        bool sharing = true;
    };

    // One text decoded at a time, into the same buffer.
    QString m_text;
    // The texts given as they are, mostly each their own (titles).
    SharedTextBlocks<QString> m_texts;
    std::unordered_map<const AttributeDescription *, Seen> m_seen;
};
