#include "platform/store/ObjectSet.h"

#include <algorithm>

ObjectSet::ObjectSet(const QList<ManagedObject *> &objects)
{
    reserve(objects.size());
    for (ManagedObject *object : objects)
        insert(object);
}

bool ObjectSet::insert(ManagedObject *object)
{
    if (!object || m_positions.contains(object))
        return false;
    insertNew(object);
    return true;
}

void ObjectSet::insertNew(ManagedObject *object)
{
    Q_ASSERT(object && !m_positions.contains(object));
    m_positions.insert(object, qsizetype(m_items.size()));
    m_items.push_back(object);
}

void ObjectSet::reserveMore(qsizetype count)
{
    const size_t wanted = m_items.size() + size_t(count);
    // Doubling at the least: batches come one after another, and growing to
    // each exact size would copy the set once per batch.
    if (wanted > m_items.capacity())
        m_items.reserve(std::max(wanted, 2 * m_items.capacity()));
    // The hash rounds its room up to a power of two by itself.
    m_positions.reserve(m_positions.size() + count);
}

bool ObjectSet::remove(const ManagedObject *object)
{
    const auto found = m_positions.constFind(object);
    if (found == m_positions.cend())
        return false;
    m_items[size_t(found.value())] = nullptr;
    m_positions.erase(found);
    const size_t holes = m_items.size() - size_t(m_positions.size());
    if (holes > 16 && holes > size_t(m_positions.size()))
        squeeze();
    return true;
}

void ObjectSet::clear()
{
    m_items.clear();
    m_positions.clear();
}

void ObjectSet::reserve(qsizetype count)
{
    m_items.reserve(size_t(count));
    m_positions.reserve(count);
}

QList<ManagedObject *> ObjectSet::toList() const
{
    QList<ManagedObject *> list;
    list.reserve(size());
    for (ManagedObject *object : *this)
        list.append(object);
    return list;
}

ManagedObject *ObjectSet::first() const
{
    return isEmpty() ? nullptr : *begin();
}

bool ObjectSet::operator==(const ObjectSet &other) const
{
    if (size() != other.size())
        return false;
    for (ManagedObject *object : *this) {
        if (!other.contains(object))
            return false;
    }
    return true;
}

void ObjectSet::squeeze()
{
    size_t kept = 0;
    for (ManagedObject *object : m_items) {
        if (!object)
            continue;
        m_positions[object] = qsizetype(kept);
        m_items[kept++] = object;
    }
    m_items.resize(kept);
}
