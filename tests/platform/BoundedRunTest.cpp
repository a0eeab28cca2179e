#include "support/BoundedRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

// The verdict is the work's own processor time: work that waits on the wall
// far past its limit (as on a machine shared with busy programs) gives its
// result, and work that keeps a processor busy past it gives none and is
// left running without being waited for.
TEST(BoundedRun, JudgesTheWorkOnItsProcessorTimeNotTheWall)
{
    const BoundedRun<int> waiting(50ms, [] {
        std::this_thread::sleep_for(300ms);
        return 7;
    });
    ASSERT_TRUE(waiting.result());
    EXPECT_EQ(*waiting.result(), 7);
    EXPECT_GE(waiting.elapsed(), 300ms);
    EXPECT_LT(waiting.processorTime(), 50ms);

    auto stop = std::make_shared<std::atomic_bool>(false);
    const BoundedRun<int> spinning(100ms, [stop] {
        while (!stop->load()) {
        }
        return 1;
    });
    stop->store(true);
    EXPECT_FALSE(spinning.result());
}
