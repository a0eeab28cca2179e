#include "platform/runloop/WorkerThreads.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

void WorkerThreads::keepQtsPoolForPainting()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
}

void WorkerThreads::paintOnQtsPool(const std::function<void()> &paint)
{
    QThreadPool *qts = QThreadPool::globalInstance();
    // Gone only as the program ends.
    if (!qts || qts->contains(QThread::currentThread())) {
        paint();
        return;
    }
    QSemaphore done;
    qts->start([&paint, &done] {
        paint();
        done.release();
    });
    done.acquire();
}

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
