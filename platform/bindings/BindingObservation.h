#pragma once

#include <functional>
#include <utility>

// Keeps one observation of a bound value alive; destroying (or resetting) it
// ends the observation.
class BindingObservation
{
public:
    BindingObservation() = default;
    explicit BindingObservation(std::function<void()> end) : m_end(std::move(end)) {}
    BindingObservation(BindingObservation &&other) noexcept : m_end(std::exchange(other.m_end, {})) {}
    BindingObservation &operator=(BindingObservation &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_end = std::exchange(other.m_end, {});
        }
        return *this;
    }
    BindingObservation(const BindingObservation &) = delete;
    BindingObservation &operator=(const BindingObservation &) = delete;
    ~BindingObservation() { reset(); }

    void reset()
    {
        if (auto end = std::exchange(m_end, {}))
            end();
    }

private:
    std::function<void()> m_end;
};
