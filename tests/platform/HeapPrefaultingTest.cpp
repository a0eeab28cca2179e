#include "platform/memory/HeapPrefaulting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
constexpr std::size_t Megabyte = 1024 * 1024;

// The heap's first byte beyond the memory it uses: its free top begins there.
std::uintptr_t heapUsedEnd()
{
    const struct mallinfo2 heap = mallinfo2();
    return reinterpret_cast<std::uintptr_t>(sbrk(0)) - heap.keepcost;
}

// Whether every page of [start, start + length) is in memory.
bool resident(std::uintptr_t start, std::size_t length)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = start & ~(page - 1);
    std::vector<unsigned char> pages((start + length - first + page - 1) / page);
    if (mincore(reinterpret_cast<void *>(first), start + length - first, pages.data()) != 0)
        return false;
    for (const unsigned char flags : pages) {
        if (!(flags & 1))
            return false;
    }
    return true;
}

long residentMegabytes()
{
    FILE *statm = std::fopen("/proc/self/statm", "r");
    long size = 0;
    long pages = 0;
    const bool read = statm && std::fscanf(statm, "%ld %ld", &size, &pages) == 2;
    if (statm)
        std::fclose(statm);
    return read ? pages * sysconf(_SC_PAGESIZE) / long(Megabyte) : -1;
}

using HeldBlock = std::unique_ptr<unsigned char, decltype(&std::free)>;

// Whether the system faults memory in when asked (Linux 5.14 on).
bool faultsInWhenAsked()
{
    const std::size_t length = std::size_t(sysconf(_SC_PAGESIZE));
    void *page = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        return false;
    const bool faulted = madvise(page, length, MADV_POPULATE_WRITE) == 0;
    munmap(page, length);
    return faulted;
}
#endif

} // namespace

// Work making objects by the hundred thousand finds the heap's next pages in
// memory already, faulted in on another thread: never written there, and no
// more of them than a stretch beyond what the heap uses.
TEST(HeapPrefaulting, FaultsInTheHeapAheadOfItsUseKeepingWhatItHoldsAndNoFurther)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator is not the system library's";
#else
    if (!faultsInWhenAsked())
        GTEST_SKIP() << "the system cannot fault memory in ahead";
    const long residentBefore = residentMegabytes();
    std::vector<HeldBlock> held;
    {
        const HeapPrefaulting prefaulting;
        // 24 MB made a megabyte at a time, each filled as it is made, while
        // the heap's top is faulted in beside it.
        for (int index = 0; index < 24; ++index) {
            held.emplace_back(static_cast<unsigned char *>(std::malloc(Megabyte)), &std::free);
            ASSERT_TRUE(held.back());
            std::memset(held.back().get(), index + 1, Megabyte);
        }
        const std::uintptr_t usedEnd = heapUsedEnd();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!resident(usedEnd, 12 * Megabyte) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(resident(usedEnd, 12 * Megabyte)) << "the memory beyond the heap's use was not faulted in";
        // Time to go as far as it would.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // 24 MB held, at most 16 beyond them, and room for the large pages the
    // ends fall in.
    EXPECT_LE(residentMegabytes() - residentBefore, 24 + 16 + 4);
    for (int index = 0; index < 24; ++index) {
        const unsigned char *bytes = held[size_t(index)].get();
        EXPECT_EQ(bytes[0], index + 1);
        EXPECT_EQ(std::memcmp(bytes, bytes + 1, Megabyte - 1), 0) << "megabyte " << index << " was written to";
    }
#endif
}
