#include "platform/store/ObjectSet.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>

namespace {

// Up to this many members a set is scanned: they fit a cache line or two,
// and most relationships hold a handful.
constexpr size_t scannedMembers = 8;

} // namespace

ObjectSet::ObjectSet(const QList<ManagedObject *> &objects)
{
    reserve(objects.size());
    for (ManagedObject *object : objects)
        insert(object);
}

qsizetype ObjectSet::positionOf(const ManagedObject *object) const
{
    if (m_table.empty()) {
        const auto found = std::find(m_items.begin(), m_items.end(), object);
        return found == m_items.end() ? -1 : qsizetype(found - m_items.begin());
    }
    const qsizetype entry = entryOf(object);
    return entry < 0 ? -1 : qsizetype(m_table[size_t(entry)]) - 1;
}

qsizetype ObjectSet::entryOf(const ManagedObject *object) const
{
    const size_t mask = m_table.size() - 1;
    for (size_t entry = homeOf(object); m_table[entry]; entry = (entry + 1) & mask) {
        if (m_items[m_table[entry] - 1] == object)
            return qsizetype(entry);
    }
    return -1;
}

size_t ObjectSet::homeOf(const ManagedObject *object) const
{
    // The page of the address picks a line of 16 entries at random (Fibonacci
    // hashing: the product's top bits mix every bit of the page number), the
    // place in the page an entry of the line. Objects made one after another
    // (a series' occurrences, by the thousand) mostly share pages, so their
    // entries share a cache line instead of each costing a miss of its own.
    const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(object));
    const std::uint64_t run = (((address >> 12) * 0x9E3779B97F4A7C15ull) >> m_tableShift) & ~std::uint64_t(15);
    return size_t((run + ((address >> 8) & 15)) & (m_table.size() - 1));
}

void ObjectSet::enterPosition(size_t position)
{
    const size_t mask = m_table.size() - 1;
    size_t entry = homeOf(m_items[position]);
    while (m_table[entry])
        entry = (entry + 1) & mask;
    m_table[entry] = std::uint32_t(position + 1);
}

// Linear probing without tombstones: each later entry of the run that may
// stand in the freed one moves up, so that every lookup still finds its
// member before a free entry.
void ObjectSet::eraseEntry(size_t entry)
{
    const size_t mask = m_table.size() - 1;
    size_t hole = entry;
    for (size_t next = (entry + 1) & mask; m_table[next]; next = (next + 1) & mask) {
        const size_t home = homeOf(m_items[m_table[next] - 1]);
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_table[hole] = m_table[next];
            hole = next;
        }
    }
    m_table[hole] = 0;
}

void ObjectSet::rebuildTable(size_t members)
{
    if (members <= scannedMembers) {
        std::vector<std::uint32_t>().swap(m_table);
        return;
    }
    const size_t entries = std::bit_ceil(std::max<size_t>(2 * members, 2 * scannedMembers));
    m_table.assign(entries, 0);
    m_tableShift = 64 - std::countr_zero(entries);
    for (size_t position = 0; position < m_items.size(); ++position) {
        if (m_items[position])
            enterPosition(position);
    }
}

bool ObjectSet::insert(ManagedObject *object)
{
    if (!object || contains(object))
        return false;
    insertNew(object);
    return true;
}

void ObjectSet::insertNew(ManagedObject *object)
{
    Q_ASSERT(object && !contains(object));
    m_items.push_back(object);
    ++m_count;
    if (2 * size_t(m_count) > m_table.size())
        rebuildTable(size_t(m_count));
    else
        enterPosition(m_items.size() - 1);
}

void ObjectSet::reserveMore(qsizetype count)
{
    const size_t wanted = m_items.size() + size_t(count);
    // Doubling at the least: batches come one after another, and growing to
    // each exact size would copy the set once per batch.
    if (wanted > m_items.capacity())
        m_items.reserve(std::max(wanted, 2 * m_items.capacity()));
    const size_t members = size_t(m_count + count);
    if (2 * members > m_table.size())
        rebuildTable(members);
}

bool ObjectSet::remove(const ManagedObject *object)
{
    if (!object)
        return false;
    if (m_table.empty()) {
        const auto found = std::find(m_items.begin(), m_items.end(), object);
        if (found == m_items.end())
            return false;
        m_items.erase(found);
        --m_count;
        return true;
    }
    const qsizetype entry = entryOf(object);
    if (entry < 0)
        return false;
    m_items[m_table[size_t(entry)] - 1] = nullptr;
    eraseEntry(size_t(entry));
    --m_count;
    const size_t holes = m_items.size() - size_t(m_count);
    if (holes > 16 && holes > size_t(m_count))
        squeeze();
    return true;
}

void ObjectSet::clear()
{
    m_items.clear();
    std::vector<std::uint32_t>().swap(m_table);
    m_count = 0;
}

void ObjectSet::reserve(qsizetype count)
{
    m_items.reserve(size_t(count));
    if (2 * size_t(count) > m_table.size())
        rebuildTable(std::max(size_t(count), size_t(m_count)));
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

// Holes only ever stand in a set with a table; once squeezed out, a set
// small enough to scan drops its table.
void ObjectSet::squeeze()
{
    std::erase(m_items, nullptr);
    rebuildTable(m_items.size());
}
