/*
 * Keeps an object's values in one block counted by its holders, values first and their slots
 * behind, and finds a value by a linear search over the slots. assign() and reserve() go through
 * detach(), so a block with several holders is copied before it is written, and growing moves the
 * values' bytes into a larger block. A reader can lend one heap block from object to object:
 * startIn() takes it, assign() fills it, and settleIn() or shareSettled() hands it back emptied.
 * The count tells which values are alive, so it must be zero before a block is lent again.
 */
#include "platform/store/AttributeValues.h"

#include "platform/store/ObjectArena.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

// Values moved between blocks by copying their bytes.
static_assert(QTypeInfo<QVariant>::isRelocatable);

// A count, a capacity, whether an arena holds it and how many hold the
// block, then `capacity` values, then their slots.
struct alignas(QVariant) AttributeValues::Block
{
    quint16 count = 0;
    // Shares its sixteen bits with the arena flag, hence the limit of 0x7fff values.
    quint16 capacity : 15 = 0;
    quint16 inArena : 1 = 0;
    std::atomic<quint32> holders{1};

    QVariant *values() { return reinterpret_cast<QVariant *>(this + 1); }
    // Placed by capacity, not count: adding a value leaves the slots where they are, but a block
    // of another capacity has them elsewhere.
    quint16 *slots() { return reinterpret_cast<quint16 *>(values() + capacity); }

    static size_t bytesFor(int capacity) { return sizeof(Block) + size_t(capacity) * (sizeof(QVariant) + sizeof(quint16)); }

    static Block *make(int capacity)
    {
        Q_ASSERT(capacity <= 0x7fff);
        auto *block = new (::operator new(bytesFor(capacity))) Block;
        block->capacity = quint16(capacity);
        return block;
    }
    // From the arena when it takes a piece that size.
    static Block *makeIn(ObjectArena &arena, int capacity)
    {
        static_assert(alignof(Block) <= ObjectArena::Alignment);
        if (bytesFor(capacity) > ObjectArena::MostBytes)
            return make(capacity);
        auto *block = new (arena.take(bytesFor(capacity))) Block;
        block->capacity = quint16(capacity);
        block->inArena = 1;
        return block;
    }
};

namespace {

// Small steps: most objects hold a few values, an occurrence six or seven,
// and only the few objects loaded with dozens grow often.
int grownCapacity(int capacity)
{
    // From nothing this gives 3, 6, 8, 10, 12, 15: the quarter outweighs the step of two from 12
    // on.
    return capacity < 6 ? capacity + 3 : capacity + std::max(2, capacity / 4);
}

} // namespace

AttributeValues::~AttributeValues()
{
    release();
}

void AttributeValues::freeEmptied(Block *block)
{
    if (!block)
        return;
    // Read before the destructor ends the life of the block that holds the flag.
    const bool inArena = block->inArena;
    block->~Block();
    if (inArena)
        ObjectArena::giveBack(block);
    else
        ::operator delete(block);
}

void AttributeValues::release()
{
    Block *block = std::exchange(m_block, nullptr);
    // fetch_sub answers the count before it, so 1 means the last holder. Acquire-release ordering
    // makes what other holders did visible before the values are destroyed.
    if (!block || block->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    QVariant *values = block->values();
    for (int i = 0; i < block->count; ++i)
        values[i].~QVariant();
    freeEmptied(block);
}

void AttributeValues::detach()
{
    if (!m_block || m_block->holders.load(std::memory_order_acquire) == 1)
        return;
    // The copy is on the heap even when the shared block is in an arena, with the same capacity.
    Block *copy = Block::make(m_block->capacity);
    for (int i = 0; i < m_block->count; ++i) {
        new (copy->values() + i) QVariant(m_block->values()[i]);
        copy->slots()[i] = m_block->slots()[i];
    }
    copy->count = m_block->count;
    release();
    m_block = copy;
}

int AttributeValues::slotAt(int index) const
{
    return m_block->slots()[index];
}

const QVariant &AttributeValues::valueAt(int index) const
{
    return m_block->values()[index];
}

bool AttributeValues::operator==(const AttributeValues &other) const
{
    if (m_block == other.m_block)
        return true;
    if (size() != other.size())
        return false;
    for (int i = 0; i < size(); ++i) {
        const QVariant &value = m_block->values()[i];
        const QVariant &otherValue = other.m_block->values()[i];
        // QVariant may convert numbers to compare them, so int 1 equals double 1.0; the type check
        // keeps them apart.
        if (m_block->slots()[i] != other.m_block->slots()[i] || value.metaType() != otherValue.metaType()
            || value != otherValue)
            return false;
    }
    return true;
}

void AttributeValues::share(const AttributeValues &other)
{
    if (m_block == other.m_block)
        return;
    if (other.m_block)
        other.m_block->holders.fetch_add(1, std::memory_order_relaxed);
    release();
    m_block = other.m_block;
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
    detach();
    // The type counts here too: a double 0 over an int 0 default is held, not dropped.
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
    detach();
    if (count > (m_block ? m_block->capacity : 0))
        freeEmptied(moveTo(Block::make(count)));
}

AttributeValues::Block *AttributeValues::moveTo(Block *target)
{
    const int count = size();
    if (m_block) {
        // The bytes move without constructors or destructors running, so the old count drops to 0:
        // otherwise both blocks would claim the same values. Slots are copied separately because
        // their place depends on each block's capacity.
        std::memcpy(static_cast<void *>(target->values()), m_block->values(), size_t(count) * sizeof(QVariant));
        std::memcpy(target->slots(), m_block->slots(), size_t(count) * sizeof(quint16));
        m_block->count = 0;
    }
    target->count = quint16(count);
    return std::exchange(m_block, target);
}

void AttributeValues::startIn(AttributeValues &spare)
{
    Q_ASSERT(!m_block);
    m_block = std::exchange(spare.m_block, nullptr);
}

void AttributeValues::settleIn(ObjectArena &arena, AttributeValues &spare)
{
    // A block in an arena stays put, and one with other holders can't be emptied under them.
    if (!m_block || m_block->inArena || m_block->holders.load(std::memory_order_acquire) != 1)
        return;
    if (m_block->count == 0) {
        releaseInto(spare);
        return;
    }
    // Six values in a lent block of eight settle into a block of six; a later append finds that
    // full and moves them to the heap.
    keepAsSpare(moveTo(Block::makeIn(arena, m_block->count)), spare);
}

void AttributeValues::shareSettled(const AttributeValues &other, AttributeValues &spare)
{
    if (m_block == other.m_block)
        return;
    if (other.m_block)
        other.m_block->holders.fetch_add(1, std::memory_order_relaxed);
    releaseInto(spare);
    m_block = other.m_block;
}

void AttributeValues::releaseInto(AttributeValues &spare)
{
    // Only a heap block with no other holder can be lent on; otherwise just this hold is dropped.
    if (!m_block || m_block->inArena || m_block->holders.load(std::memory_order_acquire) != 1) {
        release();
        return;
    }
    QVariant *values = m_block->values();
    for (int i = 0; i < m_block->count; ++i)
        values[i].~QVariant();
    m_block->count = 0;
    keepAsSpare(std::exchange(m_block, nullptr), spare);
}

void AttributeValues::keepAsSpare(Block *emptied, AttributeValues &spare)
{
    // The larger of the two stays for the objects to come.
    if (spare.m_block && spare.m_block->capacity >= emptied->capacity) {
        freeEmptied(emptied);
        return;
    }
    spare.release();
    spare.m_block = emptied;
}

// Expects a block of its own or none, which assign() ensures by detaching first. With 3 values in
// a capacity of 3, they move to a block of 6 before the fourth is built.
void AttributeValues::append(int slot, QVariant &&value)
{
    const int count = size();
    Block *target = m_block;
    if (!m_block || count == m_block->capacity) {
        target = Block::make(grownCapacity(m_block ? m_block->capacity : 0));
        freeEmptied(moveTo(target));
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
    // Destroyed first, because the last value's bytes are then laid over it without an assignment.
    // Removing index 0 from slots 4, 9, 2 leaves 2, 9; lowering the count disowns the old last
    // place, whose value must not be destroyed again.
    values[index].~QVariant();
    if (index != last) {
        std::memcpy(static_cast<void *>(values + index), values + last, sizeof(QVariant));
        slots[index] = slots[last];
    }
    --m_block->count;
}
