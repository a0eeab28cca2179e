#include "platform/store/AttributeValues.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

// Values moved between blocks by copying their bytes.
static_assert(QTypeInfo<QVariant>::isRelocatable);

// A count and a capacity, then `capacity` values, then their slots.
struct alignas(QVariant) AttributeValues::Block
{
    quint16 count = 0;
    quint16 capacity = 0;

    QVariant *values() { return reinterpret_cast<QVariant *>(this + 1); }
    quint16 *slots() { return reinterpret_cast<quint16 *>(values() + capacity); }

    static size_t bytesFor(int capacity) { return sizeof(Block) + size_t(capacity) * (sizeof(QVariant) + sizeof(quint16)); }

    static Block *make(int capacity)
    {
        auto *block = new (::operator new(bytesFor(capacity))) Block;
        block->capacity = quint16(capacity);
        return block;
    }
};

namespace {

// Small steps: most objects hold a few values, an occurrence six or seven,
// and only the few objects loaded with dozens grow often.
int grownCapacity(int capacity)
{
    return capacity < 6 ? capacity + 3 : capacity + std::max(2, capacity / 4);
}

} // namespace

AttributeValues::~AttributeValues()
{
    if (!m_block)
        return;
    QVariant *values = m_block->values();
    for (int i = 0; i < m_block->count; ++i)
        values[i].~QVariant();
    ::operator delete(m_block);
}

int AttributeValues::indexOf(int slot) const
{
    if (!m_block)
        return -1;
    const quint16 *slots = m_block->slots();
    const quint16 *end = slots + m_block->count;
    const quint16 *found = std::find(slots, end, quint16(slot));
    return found == end ? -1 : int(found - slots);
}

const QVariant *AttributeValues::find(int slot) const
{
    const int index = indexOf(slot);
    return index < 0 ? nullptr : m_block->values() + index;
}

int AttributeValues::size() const
{
    return m_block ? m_block->count : 0;
}

void AttributeValues::assign(int slot, QVariant value, const QVariant &unheldValue)
{
    Q_ASSERT(slot >= 0 && slot <= 0xffff);
    const bool isUnheld = value.metaType() == unheldValue.metaType() && value == unheldValue;
    const int index = indexOf(slot);
    if (index >= 0) {
        if (isUnheld)
            removeAt(index);
        else
            m_block->values()[index] = std::move(value);
    } else if (!isUnheld) {
        append(slot, std::move(value));
    }
}

void AttributeValues::reserve(int count)
{
    if (count > (m_block ? m_block->capacity : 0))
        ::operator delete(moveTo(Block::make(count)));
}

AttributeValues::Block *AttributeValues::moveTo(Block *target)
{
    const int count = size();
    if (m_block) {
        std::memcpy(static_cast<void *>(target->values()), m_block->values(), size_t(count) * sizeof(QVariant));
        std::memcpy(target->slots(), m_block->slots(), size_t(count) * sizeof(quint16));
    }
    target->count = quint16(count);
    return std::exchange(m_block, target);
}

void AttributeValues::append(int slot, QVariant &&value)
{
    const int count = size();
    Block *target = m_block;
    if (!m_block || count == m_block->capacity) {
        target = Block::make(grownCapacity(m_block ? m_block->capacity : 0));
        ::operator delete(moveTo(target));
    }
    new (target->values() + count) QVariant(std::move(value));
    target->slots()[count] = quint16(slot);
    ++target->count;
}

// The last value takes the place of the one that goes: the order means nothing.
void AttributeValues::removeAt(int index)
{
    QVariant *values = m_block->values();
    quint16 *slots = m_block->slots();
    const int last = m_block->count - 1;
    values[index].~QVariant();
    if (index != last) {
        std::memcpy(static_cast<void *>(values + index), values + last, sizeof(QVariant));
        slots[index] = slots[last];
    }
    --m_block->count;
}
