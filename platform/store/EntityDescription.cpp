#include "platform/store/EntityDescription.h"

bool EntityDescription::isKindOfEntity(const EntityDescription *other) const
{
    for (const EntityDescription *entity = this; entity; entity = entity->m_parent) {
        if (entity == other)
            return true;
    }
    return false;
}

const AttributeDescription *EntityDescription::resolve(const AttributeKey &key) const
{
    const AttributeDescription *attribute = this->attribute(key.name());
    // A name the entity lacks is not kept: such reads are rare mistakes.
    if (!attribute)
        return nullptr;
    const auto number = size_t(key.number());
    if (number >= m_attributesByKey.size())
        m_attributesByKey.resize(number + 1, nullptr);
    m_attributesByKey[number] = attribute;
    return attribute;
}
