#include "platform/values/Clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A clock that moves on a minute each time it is read.
struct TickingClock
{
    TickingClock()
        : previous(Clock::setSource([this] { return CalendarDate(2008, 3, 1, 9, reads++, 0); }))
    {
    }
    ~TickingClock() { Clock::setSource(std::move(previous)); }

    int reads = 0;
    Clock::Source previous;
};

} // namespace

TEST(Clock, OneReadingAnswersOneMomentUntilItsOutermostHolderEnds)
{
    TickingClock ticking;
    EXPECT_NE(Clock::now(), Clock::now()) << "the clock runs while nothing holds it";
    const int readsBefore = ticking.reads;
    CalendarDate held;
    {
        const Clock::OneReading command;
        EXPECT_EQ(ticking.reads, readsBefore) << "held, the clock is read only when asked";
        held = Clock::now();
        {
            const Clock::OneReading nested;
            EXPECT_EQ(Clock::now(), held);
        }
        EXPECT_EQ(Clock::now(), held) << "a nested holder's end does not let the clock run";
        EXPECT_EQ(Clock::today(), held.beginningOfDay());
        CalendarDate onAnotherThread;
        std::thread([&onAnotherThread] { onAnotherThread = Clock::now(); }).join();
        EXPECT_NE(onAnotherThread, held) << "only this thread's commands are held";
        EXPECT_EQ(ticking.reads, readsBefore + 2);
    }
    EXPECT_GT(Clock::now(), held);
    const Clock::OneReading nextCommand;
    EXPECT_GT(Clock::now(), held) << "the next command reads the clock anew";
}
