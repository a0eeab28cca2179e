#include "app/RunMemory.h"

#include "platform/settings/UserSettings.h"

#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Buffers up to this size come from the kept memory, not from the system
// one by one: a package's text and a page's pictures fit. (The allocator
// takes at most 32 MB here.)
constexpr int LargestKeptBuffer = 32 * 1024 * 1024;
// Freed memory at the top of the heap goes back to the system only beyond
// this.
constexpr int FreedMemoryKept = 256 * 1024 * 1024;

} // namespace

void keepFreedMemoryForTheRun()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, LargestKeptBuffer);
    mallopt(M_TRIM_THRESHOLD, FreedMemoryKept);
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
