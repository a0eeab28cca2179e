#pragma once

#include <utility>

// The steps of one import, which may hold one another (the import holds its
// server exchanges, which hold each request). Only the outermost step's start
// is the import's own: there what the user asked of an earlier import, a
// stop, is forgotten. An inner step keeps it, so that a stop asked for
// between two steps holds for the next instead of being forgotten as that
// starts.
class NestedSteps
{
public:
    class Step
    {
    public:
        // `startingAfresh` runs when this step is the outermost.
        template<typename StartingAfresh>
        Step(NestedSteps &steps, StartingAfresh &&startingAfresh)
            : m_steps(steps)
        {
            if (m_steps.m_depth++ == 0)
                std::forward<StartingAfresh>(startingAfresh)();
        }
        ~Step() { --m_steps.m_depth; }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        NestedSteps &m_steps;
    };

    bool running() const { return m_depth > 0; }

private:
    int m_depth = 0;
};
