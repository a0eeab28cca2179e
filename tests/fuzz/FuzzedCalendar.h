#pragma once

// What the harnesses of the calendar readers share: the calendar they read
// into and what the model makes of the series they give.
#include "exchange/calendars/ImportedEvent.h"
#include "model/RecurrenceExpansion.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

namespace fuzzed {

// The months of 2008, as the tests' documents.
inline const CalendarDate First(2008, 1, 1);
inline const CalendarDate Last(2008, 12, 31, 23, 59, 59);

// Times given in a zone become this computer's wall time: a zone with summer
// time makes the conversion do some work.
inline void useZoneWithSummerTime()
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
}

// The user's Cancel, a second into the reading of an input. The readers'
// bounds on expanding series are meant to cost seconds, and Cancel to end
// them at once: inputs that spend the bounds then cost a second, not the
// fuzzer's whole time, and work that heeds neither runs into the fuzzer's
// bound on the time of one input.
class CancelAfterASecond
{
public:
    CancelAfterASecond()
        : m_watch([this] {
            std::unique_lock lock(m_mutex);
            if (!m_ended.wait_for(lock, std::chrono::seconds(1), [this] { return m_done; }))
                m_stop = true;
        })
    {
    }
    ~CancelAfterASecond()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_watch.join();
    }

    const std::atomic_bool &stop() const { return m_stop; }

private:
    std::atomic_bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;
};

// The days of each series, as the model makes them once the events are in
// the calendar.
inline void expandSeries(const QList<ImportedEvent> &events)
{
    for (const ImportedEvent &event : events)
        if (event.rule)
            RecurrenceExpansion::recurrenceDates(*event.rule, event.start, First, Last);
}

} // namespace fuzzed
