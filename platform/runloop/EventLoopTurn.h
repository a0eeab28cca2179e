#pragma once

#include <QObject>

#include <functional>

// Work that must happen "at the end of the current event-loop turn", in a
// fixed order: queued notifications are posted first (their observers may
// change the model), then the object stores fold their pending changes into
// the undo history, and last the automatic undo groups are closed.
//
// Each call of atEnd() runs once. Everything scheduled while the callbacks run
// (for the same or a later phase) still runs in the same flush, in phase order.
// Main thread only.
class EventLoopTurn
{
public:
    enum Phase {
        PostQueuedNotifications = 100,
        ProcessPendingChanges = 200,
        CloseUndoGroups = 300,
    };

    // `guard`, when given, cancels the callback if it is destroyed first.
    static void atEnd(Phase phase, std::function<void()> callback, const QObject *guard = nullptr);

    // Runs everything scheduled so far, as the end of the turn would. Tests use
    // it to stand for "the event loop went round once".
    static void finish();

    static bool hasPendingWork();
};
