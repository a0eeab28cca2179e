#pragma once

#include "exchange/import/ImportCost.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>

// What expanding series into copies may cost one import, shared by every
// source it reads: a file of a few hundred bytes can ask for millions of
// copies, or for a search through centuries of seconds. It is also where the
// user's Cancel reaches the worker that reads.
class ExpansionBudget
{
public:
    // Copies of all the series of one import together. Each copy is a whole
    // stored event, several times what an occurrence of a kept series costs,
    // so copies have a bound of their own inside what the import may add.
    static constexpr int MostCopies = int(ImportCost::MostCopies);
    // Steps of the rules' iterators together (a step is a period of the
    // rule's frequency, a second of a rule every second, or an instant it
    // gives where its lists give several a period): the import's share for
    // walking rules.
    static constexpr qint64 MostSteps = ImportCost::MostRuleSteps;

    ExpansionBudget() = default;
    // Spent at once when `stop` is set, so that the reading ends soon.
    explicit ExpansionBudget(const std::atomic_bool &stop)
        : m_stop(&stop)
    {
    }

    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }
    // The flag Cancel sets, for the reading of files; null for none.
    const std::atomic_bool *stopRequest() const { return m_stop; }
    int copiesLeft() const { return stopped() ? 0 : m_copiesLeft; }
    void spendCopies(int copies) { m_copiesLeft -= std::min(copies, m_copiesLeft); }

    qint64 stepsLeft() const { return stopped() ? 0 : m_stepsLeft; }
    void spendSteps(qint64 steps) { m_stepsLeft -= std::min(steps, m_stepsLeft); }

private:
    const std::atomic_bool *m_stop = nullptr;
    int m_copiesLeft = MostCopies;
    qint64 m_stepsLeft = MostSteps;
};
