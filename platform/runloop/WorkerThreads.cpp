#include "platform/runloop/WorkerThreads.h"

#include <QCoreApplication>
#include <QThreadPool>

QThreadPool *WorkerThreads::pool()
{
    // Never destroyed: it may be asked for while statics are taken apart.
    static QThreadPool *const ours = [] {
        // Waited for as the application ends, as Qt waits for its own pool:
        // a copy or a thumbnail still under way finishes before what it
        // uses is taken apart.
        qAddPostRoutine([] { ours->waitForDone(); });
        return new QThreadPool;
    }();
    return ours;
}
