#pragma once

#include "exchange/legacy/readers/LegacyReadLimits.h"

#include <QtGlobal>

#include <functional>

// The steps the repeat walks of one old document may take, shared by all
// its events: a file of a few hundred bytes can ask each of a thousand
// events to walk the days of centuries. One event's walk can take much of
// it, so the walk also hears Cancel, asked every so many steps.
class OV4WalkBudget
{
public:
    explicit OV4WalkBudget(qint64 steps = MaximumWalkedSteps, std::function<bool()> keepGoing = {})
        : m_left(steps)
        , m_keepGoing(std::move(keepGoing))
    {
    }

    // Takes a step; false, and the refusal counted, once the budget is spent
    // or Cancel was heard.
    bool take()
    {
        if (m_left <= 0 || m_stopped) {
            ++m_refusals;
            return false;
        }
        --m_left;
        if (m_keepGoing && m_left % StepsBetweenCancelChecks == 0 && !m_keepGoing())
            m_stopped = true;
        return true;
    }
    // Steps taken by work that counts them itself; the budget does not go
    // below nothing.
    void spend(qint64 steps) { m_left -= qMin(qMax<qint64>(steps, 0), qMax<qint64>(m_left, 0)); }

    // Walks that wanted a step and did not get it: a walk was cut short when
    // this grew while it ran.
    qint64 refusals() const { return m_refusals; }
    bool stopped() const { return m_stopped; }

private:
    static constexpr qint64 StepsBetweenCancelChecks = 1 << 16;

    qint64 m_left;
    std::function<bool()> m_keepGoing;
    qint64 m_refusals = 0;
    bool m_stopped = false;
};
