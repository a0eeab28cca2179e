#pragma once

#include "platform/store/XmlStoreFormat.h"

#include <QtGlobal>

#include <array>

class ManagedObject;

// The last few objects of one entity that a store file gives, by how many
// places back each is (1: the last one given): an object that holds the very
// values of one of them is written as holding that one's.
class RecentObjects
{
public:
    // Null beyond the objects given so far or beyond the format's reach.
    const ManagedObject *back(int places) const
    {
        if (places < 1 || places > XmlStoreFormat::sameValuesReach || quint64(places) > m_given)
            return nullptr;
        return m_objects[size_t((m_given - quint64(places)) % XmlStoreFormat::sameValuesReach)];
    }
    void add(const ManagedObject *object) { m_objects[size_t(m_given++ % XmlStoreFormat::sameValuesReach)] = object; }

private:
    std::array<const ManagedObject *, XmlStoreFormat::sameValuesReach> m_objects{};
    quint64 m_given = 0;
};
