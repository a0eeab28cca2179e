/*
 * Counts raisings and lowerings with relaxed atomics: the count itself stays exact between
 * threads, but it orders no other memory.
 */
#include "platform/values/NestingCounter.h"

#include <QtGlobal>

void NestingCounter::raise()
{
    [[maybe_unused]] const std::uint16_t before = m_count.fetch_add(1, std::memory_order_relaxed);
    Q_ASSERT(before != UINT16_MAX);
}

void NestingCounter::lower()
{
    // A failed exchange reloads count, so zero is tested again before each new try.
    std::uint16_t count = m_count.load(std::memory_order_relaxed);
    while (count > 0 && !m_count.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
    }
}
