#pragma once

#include <cstddef>
#include <memory>
#include <new>

// The memory of a known number of objects made together (a series' new
// occurrences, by the hundred), taken from one allocation in turn and
// freed at once when the last of them is gone: hundreds of thousands of
// occurrences then cost the allocator one request a series, not one each.
// An object that outlives its siblings keeps the whole block.
class ObjectBlock
{
public:
    explicit ObjectBlock(std::size_t count)
        : m_count(count)
    {
    }
    ~ObjectBlock() { ::operator delete(m_bytes); }
    ObjectBlock(const ObjectBlock &) = delete;
    ObjectBlock &operator=(const ObjectBlock &) = delete;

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

private:
    std::size_t m_count;
    std::size_t m_slot = 0;
    std::size_t m_taken = 0;
    std::byte *m_bytes = nullptr;
};

// Hands out an ObjectBlock's room, one object at a time, and keeps the
// block while any object made with it (or a copy of it) lives; past the
// block's room, the ordinary heap.
template<class T>
class ObjectBlockAllocator
{
public:
    using value_type = T;

    explicit ObjectBlockAllocator(std::shared_ptr<ObjectBlock> block)
        : m_block(std::move(block))
    {
    }
    template<class U>
    ObjectBlockAllocator(const ObjectBlockAllocator<U> &other)
        : m_block(other.block())
    {
    }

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

    const std::shared_ptr<ObjectBlock> &block() const { return m_block; }

    template<class U>
    bool operator==(const ObjectBlockAllocator<U> &other) const
    {
        return m_block == other.block();
    }

private:
    std::shared_ptr<ObjectBlock> m_block;
};
