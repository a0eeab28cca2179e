#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <thread>

// Whether `work` ends within `limit`, run on a thread of its own: a test of
// hostile input then fails when the work hangs, instead of hanging the suite.
// Work still running at the limit is left to run, detached, on its own copies
// of what it reads; the test program ends with it.
template <typename Work>
bool endsWithin(std::chrono::milliseconds limit, Work work)
{
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> waiting = ended->get_future();
    std::thread([ended, work = std::move(work)]() mutable {
        work();
        ended->set_value();
    }).detach();
    return waiting.wait_for(limit) == std::future_status::ready;
}
