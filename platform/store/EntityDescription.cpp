/*
 * Answers whether an entity descends from another, what property a key stands for, and from where
 * an attribute is borrowed. Look-ups by key try the entity's table in byKey() first and come to
 * resolve() while the key has no entry there.
 */
#include "platform/store/EntityDescription.h"

bool EntityDescription::isKindOfEntity(const EntityDescription *other) const
{
    for (const EntityDescription *entity = this; entity; entity = entity->m_parent) {
        if (entity == other)
            return true;
    }
    return false;
}

template<class Description>
const Description *EntityDescription::resolve(std::vector<const Description *> &resolved, const PropertyKey &key,
                                              const QHash<QString, const Description *> &byName)
{
    const Description *found = byName.value(key.name());
    // A name the entity lacks is not kept: such look-ups are rare mistakes.
    if (!found)
        return nullptr;
    // The number is the index itself, and gaps stay null, which byKey() takes as not yet resolved:
    // key 7 on an empty table makes eight entries, seven of them null.
    const auto number = size_t(key.number());
    if (number >= resolved.size())
        resolved.resize(number + 1, nullptr);
    resolved[number] = found;
    return found;
}

// Instantiated here because the body is in this file while byKey(), in the header, is compiled
// into its callers.
template const AttributeDescription *EntityDescription::resolve(std::vector<const AttributeDescription *> &,
                                                                const PropertyKey &,
                                                                const QHash<QString, const AttributeDescription *> &);
template const RelationshipDescription *
EntityDescription::resolve(std::vector<const RelationshipDescription *> &, const PropertyKey &,
                           const QHash<QString, const RelationshipDescription *> &);

const EntityDescription::Borrowing *EntityDescription::borrowing(const AttributeDescription *attribute) const
{
    for (const Borrowing &borrowing : m_borrowings) {
        if (borrowing.attribute == attribute)
            return &borrowing;
    }
    return nullptr;
}
