#pragma once

#include "platform/values/CalendarDate.h"
#include "platform/values/ThreadHeldReadings.h"

#include <functional>
#include <optional>

// Where the program learns the current date and time, by the computer's wall
// clock. Tests install a fixed moment (ScopedClock) so that what depends on
// "today" can be tested on any day.
class Clock
{
public:
    using Source = std::function<CalendarDate()>;

    static CalendarDate now();
    // The beginning of the current day.
    static CalendarDate today();

    // Installs `source`; an empty one restores the wall clock. Answers the
    // source it replaces (empty for the wall clock).
    static Source setSource(Source source);

    // What a held reading keeps.
    struct Reading
    {
        std::optional<CalendarDate> moment;
    };
    // While held (on this thread), now() answers one reading of the clock,
    // taken when first asked: what one command does "now", as the thousands
    // of events an import makes, happens at one moment, and the clock is
    // read once rather than for every event. Nests; the outermost holder's
    // end lets the clock run on.
    using OneReading = ThreadHeldReadings<Reading>::Holder;
};

// Stops the clock at `moment` for the lifetime of this object.
class ScopedClock
{
public:
    explicit ScopedClock(const CalendarDate &moment);
    ~ScopedClock();
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;

private:
    Clock::Source m_previous;
};
