#pragma once

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

// Work run on a worker of its own, waited for no longer than a time limit,
// with the most heap the process held above what it held before, sampled
// while it ran: a hang or a runaway fails its test instead of the suite.
// The work owns what it uses (capture by value): a worker past its limit is
// left running, and the process ends it. The sanitizers' allocators report
// no heap figures, so the peak is 0 under them.
template<class Result>
class BoundedRun
{
public:
    BoundedRun(std::chrono::milliseconds limit, std::function<Result()> work)
    {
        const size_t before = heldNow();
        const auto started = std::chrono::steady_clock::now();
        // Counted on the worker, so that a loaded machine, which stretches
        // the wall time, leaves it as it is.
        auto spent = std::make_shared<std::atomic<std::int64_t>>(0);
        auto task = std::make_shared<std::packaged_task<Result()>>([work = std::move(work), spent] {
            const std::int64_t start = threadNanoseconds();
            Result result = work();
            spent->store(threadNanoseconds() - start);
            return result;
        });
        std::future<Result> finished = task->get_future();
        std::thread([task] { (*task)(); }).detach();
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (finished.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
            m_peak = std::max(m_peak, heldNow() > before ? heldNow() - before : 0);
            if (std::chrono::steady_clock::now() >= deadline)
                return;
        }
        m_peak = std::max(m_peak, heldNow() > before ? heldNow() - before : 0);
        m_elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        m_result = finished.get();
        m_processorTime = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(spent->load()));
    }

    // Null when the work did not end within the limit.
    const std::optional<Result> &result() const { return m_result; }
    size_t peakHeapGrowth() const { return m_peak; }
    std::chrono::milliseconds elapsed() const { return m_elapsed; }
    // The processor time the work took on its worker, once it ended.
    std::chrono::milliseconds processorTime() const { return m_processorTime; }

private:
    static std::int64_t threadNanoseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    static size_t heldNow()
    {
        const struct mallinfo2 figures = mallinfo2();
        return figures.uordblks + figures.hblkhd;
    }

    std::optional<Result> m_result;
    size_t m_peak = 0;
    std::chrono::milliseconds m_elapsed{0};
    std::chrono::milliseconds m_processorTime{0};
};

// Whether `work` ends within `limit`, for a test that needs no more of it:
// a hang fails the test instead of hanging the suite.
template<class Work>
bool endsWithin(std::chrono::milliseconds limit, Work work)
{
    return BoundedRun<bool>(limit, [work]() mutable {
               work();
               return true;
           })
        .result()
        .has_value();
}
