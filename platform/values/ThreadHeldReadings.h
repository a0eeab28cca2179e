#pragma once

// Readings a command takes once and answers again while it runs, per thread:
// while a Holder lives on the thread, `State` keeps what was read; the end of
// the outermost holder forgets it. Each kind of reading has a State type of
// its own.
template<class State>
class ThreadHeldReadings
{
public:
    class [[nodiscard]] Holder
    {
    public:
        Holder() { ++held().holders; }
        ~Holder()
        {
            Held &readings = held();
            if (--readings.holders == 0)
                readings.state = State();
        }
        Holder(const Holder &) = delete;
        Holder &operator=(const Holder &) = delete;
    };

    // What is kept while held; null while nobody holds the readings.
    static State *kept()
    {
        Held &readings = held();
        return readings.holders > 0 ? &readings.state : nullptr;
    }
    // What was read no longer holds.
    static void forget() { held().state = State(); }

private:
    struct Held
    {
        int holders = 0;
        State state;
    };
    static Held &held()
    {
        thread_local Held readings;
        return readings;
    }
};
