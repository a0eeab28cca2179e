#pragma once

#include <malloc.h>
#include <pthread.h>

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

// Work run on a worker of its own, judged on the processor time the worker
// spends: a loaded machine stretches the time on the wall many times over
// and leaves the work's own time as it is. The work is given up when its
// processor time passes the limit (a runaway), or when it has not ended
// within HangCap on the wall (a hang, such as a wait for input that never
// comes), whichever is first: either fails its test instead of the suite.
// The most heap the process held above what it held before is sampled
// while the work runs. The work owns what it uses (capture by value): a
// worker given up is left running, and the process ends it. The
// sanitizers' allocators report no heap figures, so the peak is 0 under
// them.
template<class Result>
class BoundedRun
{
public:
    // Minutes, for a hang only; never the verdict on work that runs.
    static constexpr std::chrono::minutes HangCap{10};

    BoundedRun(std::chrono::milliseconds limit, std::function<Result()> work)
    {
        const size_t before = heldNow();
        const auto started = std::chrono::steady_clock::now();
        auto spent = std::make_shared<std::atomic<std::int64_t>>(0);
        auto task = std::make_shared<std::packaged_task<Result()>>([work = std::move(work), spent] {
            const std::int64_t start = nanosecondsOf(CLOCK_THREAD_CPUTIME_ID);
            Result result = work();
            spent->store(nanosecondsOf(CLOCK_THREAD_CPUTIME_ID) - start);
            return result;
        });
        std::future<Result> finished = task->get_future();
        std::thread worker([task] { (*task)(); });
        clockid_t workerClock{};
        const bool clocked = pthread_getcpuclockid(worker.native_handle(), &workerClock) == 0;
        const std::int64_t workerStart = clocked ? nanosecondsOf(workerClock) : 0;
        worker.detach();
        const auto hangDeadline = started + std::max<std::chrono::milliseconds>(limit, HangCap);
        while (finished.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
            m_peak = std::max(m_peak, heldNow() > before ? heldNow() - before : 0);
            // Read while the worker still runs; once it has ended the wait
            // above says so first.
            if (clocked && nanosecondsOf(workerClock) - workerStart > std::chrono::nanoseconds(limit).count())
                return;
            if (std::chrono::steady_clock::now() >= hangDeadline)
                return;
        }
        m_peak = std::max(m_peak, heldNow() > before ? heldNow() - before : 0);
        m_elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        m_processorTime = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(spent->load()));
        if (m_processorTime > limit)
            return;
        m_result = finished.get();
    }

    // Null when the work took more processor time than the limit, or hung.
    const std::optional<Result> &result() const { return m_result; }
    size_t peakHeapGrowth() const { return m_peak; }
    // The time on the wall, for a message; never a verdict.
    std::chrono::milliseconds elapsed() const { return m_elapsed; }
    // The processor time the work took on its worker, once it ended.
    std::chrono::milliseconds processorTime() const { return m_processorTime; }

private:
    static std::int64_t nanosecondsOf(clockid_t clock)
    {
        timespec now{};
        if (clock_gettime(clock, &now) != 0)
            return 0;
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

// Whether `work` ends within `limit` of processor time (and HangCap on the
// wall), for a test that needs no more of it: a runaway or a hang fails the
// test instead of hanging the suite.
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
