#include "app/RunMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// Each page the PDF writer takes two 16 MB buffers and gives them back, while
// the page keeps some memory of its own: the buffers come back to the same
// place, not onto fresh pages further up.
TEST(RunMemory, ThePdfWritersPageBuffersComeBackToTheirPlaceWhateverThePagesKeep)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator is not the system library's";
#else
    using Block = std::unique_ptr<char, decltype(&std::free)>;
    // As a byte array grows to hold the writer's 10 MB reads.
    const auto pageBuffer = [] {
        Block buffer(static_cast<char *>(std::malloc(16 * 1024 * 1024 + 2)), &std::free);
        if (buffer)
            buffer.get()[0] = 0;
        return buffer;
    };
    keepPageBuffersInPlace();
    const std::uintptr_t place = reinterpret_cast<std::uintptr_t>(pageBuffer().get());
    std::vector<Block> kept;
    for (int page = 0; page < 12; ++page) {
        for (int piece = 0; piece < 100; ++piece) {
            kept.emplace_back(static_cast<char *>(std::malloc(8 * 1024)), &std::free);
            kept.back().get()[0] = 0;
        }
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pageBuffer().get()), place) << "page " << page;
    }
#endif
}
