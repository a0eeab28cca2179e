#pragma once

#include <chrono>
#include <ctime>

// The processor time the whole process has spent so far, all its threads
// together: the work it did, which a loaded machine does not stretch as it
// stretches the clock on the wall.
inline std::chrono::milliseconds processorTimeSpent()
{
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(spent.tv_sec) +
                                                                 std::chrono::nanoseconds(spent.tv_nsec));
}
