#include "app/RunMemory.h"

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

// Buffers up to this size come from the kept memory, not from the system
// one by one: a package's text and a page's pictures fit. (The allocator
// takes at most 32 MB here.)
constexpr int LargestKeptBuffer = 32 * 1024 * 1024;
// Freed memory at the top of the heap goes back to the system only beyond
// this.
constexpr int FreedMemoryKept = 256 * 1024 * 1024;

#if defined(__GLIBC__)
// The heap is grown ahead by this much, all of it in large pages.
constexpr int HeapGrownAhead = 512 * 1024 * 1024;
constexpr std::uintptr_t LargePage = 2 * 1024 * 1024;

// Touching a fresh page of memory costs a fault, which on a virtual machine
// takes microseconds: reading a package and printing it touch some 15,000
// small pages. The heap is grown ahead once and the system asked to back it
// with large pages, a fault each 2 MB (where it has them to give).
void growHeapInLargePages()
{
    mallopt(M_TOP_PAD, HeapGrownAhead);
    // More than the heap is likely to have left, and below the size given a
    // mapping of its own; volatile, so that the allocation is not left out.
    void *volatile growing = std::malloc(LargestKeptBuffer / 2);
    std::free(growing);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t start = (end - mallinfo2().arena + LargePage - 1) & ~(LargePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

// More than the pages of a year keep, less than one of the PDF writer's
// page buffers.
constexpr size_t RoomForWhatPagesKeep = 15 * 1024 * 1024;
#endif

} // namespace

void keepFreedMemoryForTheRun()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, LargestKeptBuffer);
    mallopt(M_TRIM_THRESHOLD, FreedMemoryKept);
    growHeapInLargePages();
#endif
}

void keepPageBuffersInPlace()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // The room, once free, stays apart from the top while a block in use lies
    // between them: one as big, so that only the top can give it, never freed.
    // Volatile, so that neither allocation is left out.
    void *volatile room = std::malloc(RoomForWhatPagesKeep);
    [[maybe_unused]] static void *volatile const between = std::malloc(RoomForWhatPagesKeep);
    std::free(room);
#endif
}

void endRunLeavingMemoryToTheSystem(int status)
{
#if !defined(__SANITIZE_ADDRESS__)
    UserSettings::standard().synchronize();
    std::fflush(nullptr);
    std::_Exit(status);
#else
    (void)status;
#endif
}
