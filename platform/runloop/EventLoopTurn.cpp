#include "platform/runloop/EventLoopTurn.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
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
    int holds = 0;
    bool flushPosted = false;
    bool flushing = false;
    // Set while a flush that came due inside a nested loop waits for the
    // outermost one.
    QMetaObject::Connection outerLoopWatch;
};

TurnState &state()
{
    static TurnState turnState;
    return turnState;
}

// Level 1 is the application's own loop (or, before it runs, the first loop
// anyone starts); processEvents() calls add no level.
bool inOutermostLoop()
{
    return QThread::currentThread()->loopLevel() <= 1;
}

bool mayEndTurn()
{
    return state().holds == 0 && inOutermostLoop();
}

void postFlush();

void stopWatchingForOutermostLoop()
{
    QObject::disconnect(std::exchange(state().outerLoopWatch, {}));
}

// Every loop level passes here on each round; once the nested loops are gone
// the next round of the outermost one ends the turn.
void watchForOutermostLoop()
{
    TurnState &turn = state();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (turn.outerLoopWatch || !dispatcher)
        return;
    turn.outerLoopWatch = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] {
        if (!mayEndTurn())
            return;
        stopWatchingForOutermostLoop();
        postFlush();
    });
}

void flushFromEventLoop()
{
    state().flushPosted = false;
    if (state().pending.empty())
        return;
    if (state().holds > 0)
        return; // the last hold to go posts the flush again
    if (!inOutermostLoop()) {
        watchForOutermostLoop();
        return;
    }
    EventLoopTurn::finish();
}

void postFlush()
{
    TurnState &turn = state();
    if (turn.flushPosted || turn.flushing || !QCoreApplication::instance())
        return;
    turn.flushPosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), flushFromEventLoop);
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
    stopWatchingForOutermostLoop();
}

bool EventLoopTurn::hasPendingWork()
{
    return !state().pending.empty();
}

EventLoopTurn::Hold::Hold()
{
    ++state().holds;
}

EventLoopTurn::Hold::~Hold()
{
    if (--state().holds == 0 && !state().pending.empty())
        postFlush();
}
