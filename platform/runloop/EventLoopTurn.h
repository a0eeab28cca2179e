#pragma once

#include <QObject>

#include <functional>

// Work that must happen "at the end of the current event-loop turn", in a
// fixed order: queued notifications are posted first (their observers may
// change the model), then the object stores fold their pending changes into
// the undo history, then the automatic undo groups are closed, then the
// bound views read the values that changed, once each, and last the objects
// that left a store without an undo record to keep them are freed, once no
// view can still be holding one.
//
// Each call of atEnd() runs once. Everything scheduled while the callbacks run
// (for the same or a later phase) still runs in the same flush, in phase order.
//
// A turn ends only in the outermost event loop. A command that runs a loop of
// its own (a message box, a file dialog, a drag) is still in its turn while
// that loop runs: ending the turn there would split the command into two undo
// steps and post its notifications half-way. The same holds while a Hold is
// alive, for panels that process events without a loop of their own. Work
// that comes due meanwhile waits until control is back in the outermost loop.
// Main thread only.
class EventLoopTurn
{
public:
    enum Phase {
        PostQueuedNotifications = 100,
        ProcessPendingChanges = 200,
        CloseUndoGroups = 300,
        UpdateBoundViews = 400,
        ReleaseDiscardedObjects = 500,
    };

    // `guard`, when given, cancels the callback if it is destroyed first.
    static void atEnd(Phase phase, std::function<void()> callback, const QObject *guard = nullptr);

    // Runs everything scheduled so far, as the end of the turn would. Tests use
    // it to stand for "the event loop went round once".
    static void finish();

    static bool hasPendingWork();

    // Keeps the turn from ending for as long as it lives (a progress panel
    // that lets events through while its command runs). Holds nest.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };
};
