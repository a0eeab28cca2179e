#include "platform/values/NestingCounter.h"

void NestingCounter::lower()
{
    int count = m_count.load(std::memory_order_relaxed);
    while (count > 0 && !m_count.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
    }
}
