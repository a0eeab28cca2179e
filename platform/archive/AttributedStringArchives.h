#pragma once

#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QHash>

#include <optional>

// Attributed strings read back from their archives straight from the bytes,
// without the general reader's tree of values (Archive::decode): an archive
// in the very shape the writer gives one attributed string (the envelope,
// the string's runs and then its text, every field in the writer's order),
// each run's attribute map having the bytes of a map learnt before. Titles
// made together share one attribute map (RecentAttributeArchives), so after
// the first of them the rest read here. Anything else answers nothing, for
// the general reader to decide; what is answered is what it gives.
class AttributedStringArchives
{
public:
    std::optional<AttributedString> read(const QByteArray &archive) const;
    // Learns the attribute maps of `archive`'s runs from `decoded`, what the
    // general reader made of it. Maps holding anything but plain values (an
    // attachment is made anew for each read) are not learnt.
    void learn(const QByteArray &archive, const AttributedString &decoded);

private:
    QHash<QByteArray, AttributedString::Attributes> m_attributes;
};
