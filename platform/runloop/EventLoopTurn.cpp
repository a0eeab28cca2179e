#include "platform/runloop/EventLoopTurn.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

struct ScheduledWork
{
    EventLoopTurn::Phase phase;
    quint64 sequence;
    std::function<void()> callback;
    QPointer<const QObject> guard;
    bool guarded;
};

// Heap order: the earliest phase first, then the earliest scheduled, so a
// flush of many callbacks stays n log n.
bool runsLater(const ScheduledWork &a, const ScheduledWork &b)
{
    return a.phase != b.phase ? a.phase > b.phase : a.sequence > b.sequence;
}

struct TurnState
{
    // A heap by runsLater().
    std::vector<ScheduledWork> pending;
    quint64 nextSequence = 0;
    bool flushPosted = false;
    bool flushing = false;
};

TurnState &state()
{
    static TurnState turnState;
    return turnState;
}

void postFlush()
{
    TurnState &turn = state();
    if (turn.flushPosted || turn.flushing || !QCoreApplication::instance())
        return;
    turn.flushPosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        state().flushPosted = false;
        EventLoopTurn::finish();
    });
}

} // namespace

void EventLoopTurn::atEnd(Phase phase, std::function<void()> callback, const QObject *guard)
{
    TurnState &turn = state();
    turn.pending.push_back({phase, turn.nextSequence++, std::move(callback), guard, guard != nullptr});
    std::push_heap(turn.pending.begin(), turn.pending.end(), runsLater);
    postFlush();
}

void EventLoopTurn::finish()
{
    TurnState &turn = state();
    if (turn.flushing)
        return;
    turn.flushing = true;
    while (!turn.pending.empty()) {
        std::pop_heap(turn.pending.begin(), turn.pending.end(), runsLater);
        ScheduledWork work = std::move(turn.pending.back());
        turn.pending.pop_back();
        if (!work.guarded || work.guard)
            work.callback();
    }
    turn.flushing = false;
}

bool EventLoopTurn::hasPendingWork()
{
    return !state().pending.empty();
}
