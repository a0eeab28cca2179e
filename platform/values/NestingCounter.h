#pragma once

#include <atomic>
#include <cstdint>

// A switch that nests: raised any number of times, lowered as often, and never
// below zero, so one lowering too many cannot switch off a later raising.
// Raise it through a Scope, so that every way out of the scope (an early
// return, an exception) lowers it again. Safe to read and switch from any
// thread. Two bytes: every event holds several, and nesting never goes
// deeper than a few calls.
class NestingCounter
{
public:
    class [[nodiscard]] Scope
    {
    public:
        explicit Scope(NestingCounter &counter) : m_counter(counter) { m_counter.raise(); }
        ~Scope() { m_counter.lower(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        NestingCounter &m_counter;
    };

    NestingCounter() = default;
    NestingCounter(const NestingCounter &) = delete;
    NestingCounter &operator=(const NestingCounter &) = delete;

    bool isRaised() const { return m_count.load(std::memory_order_relaxed) > 0; }
    void raise();
    void lower();
    Scope raised() { return Scope(*this); }

private:
    std::atomic<std::uint16_t> m_count{0};
};
