#include "platform/runloop/DetachedWork.h"

#include <atomic>
#include <thread>

namespace {

std::atomic_int detachedWorkRunning = 0;

} // namespace

void DetachedWork::start(std::function<void()> work)
{
    ++detachedWorkRunning;
    std::thread([work = std::move(work)]() mutable {
        {
            // What the work holds goes before it counts as returned.
            const std::function<void()> owned = std::move(work);
            owned();
        }
        --detachedWorkRunning;
    }).detach();
}

int DetachedWork::running()
{
    return detachedWorkRunning.load();
}
