#include "platform/store/EntityDescription.h"

bool EntityDescription::isKindOfEntity(const EntityDescription *other) const
{
    for (const EntityDescription *entity = this; entity; entity = entity->m_parent) {
        if (entity == other)
            return true;
    }
    return false;
}
