#include "platform/memory/ProcessHeap.h"

#include "platform/settings/UserSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Buffers up to this size come from the heap, not from the system one by
// one. (The allocator takes at most 32 MB here.)
constexpr int LargestHeapBuffer = 32 * 1024 * 1024;
// The heap is grown ahead by this much, all of it in large pages; freed
// memory at its top is kept up to as much.
constexpr int HeapGrownAhead = 512 * 1024 * 1024;
constexpr std::uintptr_t LargePage = 2 * 1024 * 1024;

void adviseLargePages()
{
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, LargestHeapBuffer);
    mallopt(M_TOP_PAD, HeapGrownAhead);
    mallopt(M_TRIM_THRESHOLD, HeapGrownAhead);
    // More than the heap is likely to have left, and below the size given a
    // mapping of its own; volatile, so that the allocation is not left out.
    void *volatile growing = std::malloc(LargestHeapBuffer / 2);
    std::free(growing);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t start = (end - mallinfo2().arena + LargePage - 1) & ~(LargePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}
#endif

} // namespace

void growHeapInLargePages()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    static const bool grown = (adviseLargePages(), true);
    (void)grown;
#endif
}

void endProcessLeavingMemoryToTheSystem(int status)
{
#if !defined(__SANITIZE_ADDRESS__)
    UserSettings::standard().synchronize();
    std::fflush(nullptr);
    std::_Exit(status);
#else
    (void)status;
#endif
}
