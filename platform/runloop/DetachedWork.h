#pragma once

#include <functional>

// Work on a thread of its own that nobody joins. Work the user gave up on
// (a reading cancelled while it waits in a call it cannot leave: a file on a
// server that stopped answering) runs on there until it returns, holding
// only what it owns, while the program goes on without it and may end
// before it does: a program that still has some at its end leaves without
// running the destructors of its statics, which such work may be using.
class DetachedWork
{
public:
    // `work` must not throw.
    static void start(std::function<void()> work);
    // Work started and not yet returned.
    static int running();
};
