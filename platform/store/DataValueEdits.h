#pragma once

#include "platform/store/SharedTextBlocks.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <utility>
#include <vector>

struct AttributeDescription;

// A data value written as edits of the one written before it for the same
// attribute: what they share is copied, the rest given. Styled titles
// differ from one another in their text and its length only; the look
// between, some 250 bytes, is the same from title to title.
//
// The edits are a script of tokens, one space apart: "O:N" copies N bytes
// of the earlier value from offset O, "N" takes the next N given bytes.
// Copies go forward through the earlier value, never back over what an
// earlier copy took, so a value is never longer than the two together.
namespace DataValueEdits {

struct Edits
{
    QByteArray script;
    QByteArray given;
};

// Null when writing `value` whole is no longer than its edits.
std::optional<Edits> between(const QByteArray &earlier, const QByteArray &value);

// Null when the script is malformed, reaches outside `earlier` or goes
// back, or does not take every given byte.
std::optional<QByteArray> apply(const QByteArray &earlier, QByteArrayView script, QByteArrayView given);
// The same, the value written into `blocks` (a store file's run of styled
// titles).
std::optional<QByteArray> apply(const QByteArray &earlier, QByteArrayView script, QByteArrayView given,
                                SharedTextBlocks<QByteArray> &blocks);

} // namespace DataValueEdits

// The data value last written (or read) for each attribute, which the next
// value of that attribute may be written as edits of. An inherited
// attribute is one attribute for its entity and every sub-entity.
class LastDataValues
{
public:
    // Null before the attribute's first non-empty value.
    const QByteArray *of(const AttributeDescription *attribute) const;
    // Empty data is passed over.
    void remember(const AttributeDescription *attribute, const QByteArray &value);

private:
    // A model has a handful of data attributes: looked through in a row.
    std::vector<std::pair<const AttributeDescription *, QByteArray>> m_values;
};
