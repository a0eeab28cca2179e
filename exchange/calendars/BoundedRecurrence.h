#pragma once

#include "exchange/import/ImportCost.h"

#include <QtGlobal>

#include <libical/ical.h>

#include <memory>

class ExpansionBudget;
class RuleInstants;

// Whether one of a rule's lists (its hours, its month days…) holds anything.
inline bool hasRuleList(const short *list)
{
    return list[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// The instants a rule gives (RuleInstants) from `start` up to `until`,
// within a bound of work. The walk searches period by period inside one
// call, so a rule whose instants never match (every minute of 30 February)
// would keep it busy for years of periods, and the caller could not stop
// it: it is given an end it cannot pass, no later than the steps the budget
// allows from where the walk begins. A step is a period of the rule's
// frequency walked, or an instant given, whichever is more: lists of hours,
// minutes and seconds make up to 86,400 instants of each day. A series
// without a count of its own begins its walk at the last of its periods
// before `from`, not at its start, where that gives the same instants.
class BoundedRecurrence
{
public:
    // Steps one series may take: eleven years of an hourly rule, a day of a
    // rule every second.
    static constexpr qint64 MostSteps = ImportCost::MostRuleStepsOfASeries;

    BoundedRecurrence(icalrecurrencetype rule, const icaltimetype &start, const icaltimetype &from,
                      const icaltimetype &until, ExpansionBudget &budget);
    ~BoundedRecurrence();
    BoundedRecurrence(const BoundedRecurrence &) = delete;
    BoundedRecurrence &operator=(const BoundedRecurrence &) = delete;

    // The null time after the last.
    icaltimetype next();
    // The walk reached its bound of work before the rule or `until` ended it.
    bool cut() const { return m_cut; }
    // Where the walk begins and ends: two walks of one rule from the same
    // beginning to the same end give the same instants.
    const icaltimetype &begin() const { return m_begin; }
    const icaltimetype &end() const { return m_end; }

private:
    // An instant given costs a step even within a period already charged.
    enum class LeastCharge {
        None,
        OneStep,
    };
    // Charges the periods walked up to `reached`, or `least` where that is
    // more.
    void charge(const icaltimetype &reached, LeastCharge least);
    void endWalk();

    ExpansionBudget &m_budget;
    std::unique_ptr<RuleInstants> m_instants;
    // Seconds of one step of the rule, nominal for months and years.
    qint64 m_step = 1;
    int m_count = 0;
    int m_given = 0;
    icaltimetype m_begin;
    // Where the walk ends, and whether that is the bound of work.
    icaltimetype m_end;
    bool m_endIsBound = false;
    // How far the periods were charged to the budget, and the steps this
    // walk may still take.
    icaltimetype m_charged;
    qint64 m_stepsLeft = 0;
    bool m_cut = false;
};
