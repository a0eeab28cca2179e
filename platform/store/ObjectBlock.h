#pragma once

#include <atomic>
#include <cstddef>
#include <new>

// The memory of a known number of objects made together (a series' new
// occurrences, by the hundred; a store file's objects of one entity, by
// the thousand), taken from one allocation in turn and freed at once when
// the last of them is gone: hundreds of thousands of objects then cost the
// allocator one request a block, not one each. An object that outlives
// its siblings keeps the whole block. Held only through the allocators
// made with it (ObjectBlockAllocator), of which each object keeps one.
class ObjectBlock
{
    template<class T>
    friend class ObjectBlockAllocator;

    explicit ObjectBlock(std::size_t count)
        : m_count(count)
    {
    }
    ~ObjectBlock() { ::operator delete(m_bytes); }
    ObjectBlock(const ObjectBlock &) = delete;
    ObjectBlock &operator=(const ObjectBlock &) = delete;

    void hold() { m_holders.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    // Room for one object of `size` bytes; null once the block is used up
    // or for an alignment the allocation does not give. The block is sized
    // on the first request, for `count` objects of its size.
    void *take(std::size_t size, std::size_t alignment)
    {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return nullptr;
        const std::size_t slot = (size + __STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1) & ~(__STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1);
        if (!m_bytes) {
            m_slot = slot;
            m_bytes = static_cast<std::byte *>(::operator new(slot * m_count));
        }
        if (slot != m_slot || m_taken == m_count)
            return nullptr;
        return m_bytes + m_slot * m_taken++;
    }
    bool holds(const void *pointer) const
    {
        const auto *byte = static_cast<const std::byte *>(pointer);
        return m_bytes && byte >= m_bytes && byte < m_bytes + m_slot * m_count;
    }

    std::atomic<long> m_holders{1};
    std::size_t m_count;
    std::size_t m_slot = 0;
    std::size_t m_taken = 0;
    std::byte *m_bytes = nullptr;
};

// Hands out an ObjectBlock's room, one object at a time, and keeps the
// block while it or a copy of it lives (a shared object keeps the copy it
// was made with: one pointer); past the block's room, the ordinary heap.
template<class T>
class ObjectBlockAllocator
{
public:
    using value_type = T;

    // With a new block for `count` objects.
    explicit ObjectBlockAllocator(std::size_t count)
        : m_block(new ObjectBlock(count))
    {
    }
    template<class U>
    ObjectBlockAllocator(const ObjectBlockAllocator<U> &other)
        : m_block(other.m_block)
    {
        m_block->hold();
    }
    ObjectBlockAllocator(const ObjectBlockAllocator &other)
        : m_block(other.m_block)
    {
        m_block->hold();
    }
    ObjectBlockAllocator &operator=(const ObjectBlockAllocator &) = delete;
    ~ObjectBlockAllocator() { m_block->release(); }

    T *allocate(std::size_t count)
    {
        if (count == 1)
            if (void *room = m_block->take(sizeof(T), alignof(T)))
                return static_cast<T *>(room);
        return static_cast<T *>(::operator new(count * sizeof(T)));
    }
    void deallocate(T *pointer, std::size_t)
    {
        if (!m_block->holds(pointer))
            ::operator delete(pointer);
    }

    // Whether the block has room for another object, and holds `pointer`.
    bool hasRoom() const { return m_block->m_taken < m_block->m_count; }
    bool holds(const void *pointer) const { return m_block->holds(pointer); }
    // How many allocators hold the block: this one, its copies and those
    // the objects made with them keep.
    long holders() const { return m_block->m_holders.load(std::memory_order_relaxed); }

    template<class U>
    bool operator==(const ObjectBlockAllocator<U> &other) const
    {
        return m_block == other.m_block;
    }

private:
    template<class U>
    friend class ObjectBlockAllocator;

    ObjectBlock *m_block;
};
