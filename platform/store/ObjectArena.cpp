#include "platform/store/ObjectArena.h"

#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <new>

namespace {

// Blocks are aligned to their size, so that the block of any piece is its
// address rounded down: pieces need not name their block.
constexpr std::uintptr_t BlockBytes = 65536;

constexpr std::size_t rounded(std::size_t bytes)
{
    return (bytes + ObjectArena::Alignment - 1) & ~(ObjectArena::Alignment - 1);
}

} // namespace

struct alignas(ObjectArena::Alignment) ObjectArena::Block
{
    // The arena's hold, while it hands out from the block, and one for
    // each piece.
    std::atomic<std::uint32_t> holders{1};
    std::uint32_t used = 0;

    static constexpr std::uint32_t capacity() { return BlockBytes - sizeof(Block); }

    std::byte *room() { return reinterpret_cast<std::byte *>(this + 1); }

    static Block *make() { return new (::operator new(BlockBytes, std::align_val_t(BlockBytes))) Block; }
    static Block *of(void *piece)
    {
        return reinterpret_cast<Block *>(reinterpret_cast<std::uintptr_t>(piece) & ~(BlockBytes - 1));
    }
    void release()
    {
        if (holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        this->~Block();
        ::operator delete(this, std::align_val_t(BlockBytes));
    }
};

ObjectArena::~ObjectArena()
{
    if (m_block)
        m_block->release();
}

void *ObjectArena::take(std::size_t bytes)
{
    static_assert(MostBytes <= Block::capacity());
    Q_ASSERT(bytes > 0 && bytes <= MostBytes);
    const std::size_t size = rounded(bytes);
    if (!m_block || m_block->used + size > Block::capacity()) {
        if (m_block)
            m_block->release();
        m_block = Block::make();
    }
    std::byte *piece = m_block->room() + m_block->used;
    m_block->used += std::uint32_t(size);
    m_block->holders.fetch_add(1, std::memory_order_relaxed);
    return piece;
}

void ObjectArena::giveBack(void *piece)
{
    Block::of(piece)->release();
}
