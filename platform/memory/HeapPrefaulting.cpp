#include "platform/memory/HeapPrefaulting.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define ORVANE_HEAP_PREFAULTING
#endif

namespace {

#if defined(ORVANE_HEAP_PREFAULTING)
// How far beyond the heap's use its pages are faulted in: as far as the
// heap has grown meanwhile, so that work needing little is given little,
// and at most what opening 100,000 events uses in a tenth of a second.
constexpr std::uintptr_t Ahead = 16 * 1024 * 1024;
// Faulted in a large page at a time, so that a stop is not kept waiting.
constexpr std::uintptr_t Step = 2 * 1024 * 1024;
// Looked at often while the heap grows, seldom while it does not (work
// waiting for the user or a server).
constexpr std::chrono::milliseconds ShortestPause(2);
constexpr std::chrono::milliseconds LongestPause(64);

// The heap's memory from the system, and how much of it is in use: all but
// its free top, which the allocator carves from the bottom up.
struct HeapExtent
{
    std::uintptr_t usedEnd = 0;
    std::uintptr_t end = 0;
};

// Where the heap began: its end less all it has taken, which stays put.
// Read once; were the heap to grow on another thread in between, the
// faulting would be off by the growth: advice beyond the heap fails and
// ends it, advice for memory in use changes nothing.
std::uintptr_t heapBase()
{
    static const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(sbrk(0)) - mallinfo2().arena;
    return base;
}

HeapExtent heapExtent(std::uintptr_t base)
{
    // One look at the allocator, under its lock: its figures agree.
    const struct mallinfo2 heap = mallinfo2();
    return {base + heap.arena - heap.keepcost, base + heap.arena};
}

// `startEnd`: the heap's use when the work began.
void faultInAhead(const std::stop_token &stop, std::uintptr_t base, std::uintptr_t startEnd)
{
    const std::uintptr_t pageMask = std::uintptr_t(sysconf(_SC_PAGESIZE)) - 1;
    std::uintptr_t faultedEnd = 0;
    std::mutex mutex;
    std::condition_variable_any paused;
    std::chrono::milliseconds pause = ShortestPause;
    while (!stop.stop_requested()) {
        const HeapExtent heap = heapExtent(base);
        const std::uintptr_t ahead = std::clamp(heap.usedEnd - std::min(startEnd, heap.usedEnd), Step, Ahead);
        const std::uintptr_t from = std::max(faultedEnd, (heap.usedEnd + pageMask) & ~pageMask);
        const std::uintptr_t to = std::min(heap.usedEnd + ahead, heap.end) & ~pageMask;
        for (std::uintptr_t at = from; at < to && !stop.stop_requested(); at += Step) {
            // A system without the advice, or a heap not where it was
            // thought to be: nothing more is tried.
            if (madvise(reinterpret_cast<void *>(at), std::min(Step, to - at), MADV_POPULATE_WRITE) != 0)
                return;
            faultedEnd = std::min(at + Step, to);
        }
        pause = from < to ? ShortestPause : std::min(pause * 2, LongestPause);
        std::unique_lock lock(mutex);
        paused.wait_for(lock, stop, pause, [] { return false; });
    }
}
#endif

} // namespace

HeapPrefaulting::HeapPrefaulting()
{
#if defined(ORVANE_HEAP_PREFAULTING)
    const std::uintptr_t base = heapBase();
    try {
        m_thread = std::jthread(faultInAhead, base, heapExtent(base).usedEnd);
    } catch (const std::system_error &) {
        // No thread to spare: the work faults its memory in itself.
    }
#endif
}
