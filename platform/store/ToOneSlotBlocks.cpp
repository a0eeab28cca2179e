#include "platform/store/ToOneSlotBlocks.h"

#include <QtGlobal>

#include <algorithm>
#include <new>

namespace {

// Blocks are aligned to their size, so that the block of any slot is its
// address rounded down: slots need not name their block.
constexpr std::uintptr_t BlockBytes = 16384;

} // namespace

struct ToOneSlotBlocks::Block
{
    // The source's hold, while it hands out from the block, and one for
    // each object's slots.
    std::atomic<std::uint32_t> holders{1};
    std::uint32_t used = 0;

    static constexpr std::uint32_t capacity() { return (BlockBytes - sizeof(Block)) / sizeof(ManagedObject *); }

    ManagedObject **slots() { return reinterpret_cast<ManagedObject **>(this + 1); }

    static Block *make() { return new (::operator new(BlockBytes, std::align_val_t(BlockBytes))) Block; }
    static Block *of(ManagedObject **slots)
    {
        return reinterpret_cast<Block *>(reinterpret_cast<std::uintptr_t>(slots) & ~(BlockBytes - 1));
    }
    void release()
    {
        if (holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        this->~Block();
        ::operator delete(this, std::align_val_t(BlockBytes));
    }
};

ToOneSlotBlocks::~ToOneSlotBlocks()
{
    if (m_block)
        m_block->release();
}

ManagedObject **ToOneSlotBlocks::take(int count)
{
    Q_ASSERT(count > 0 && std::uint32_t(count) <= Block::capacity());
    if (!m_block || m_block->used + std::uint32_t(count) > Block::capacity()) {
        if (m_block)
            m_block->release();
        m_block = Block::make();
    }
    ManagedObject **slots = m_block->slots() + m_block->used;
    m_block->used += std::uint32_t(count);
    m_block->holders.fetch_add(1, std::memory_order_relaxed);
    std::fill_n(slots, count, nullptr);
    return slots;
}

void ToOneSlotBlocks::giveBack(ManagedObject **slots)
{
    Block::of(slots)->release();
}
