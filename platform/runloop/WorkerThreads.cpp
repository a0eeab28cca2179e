#include "platform/runloop/WorkerThreads.h"

#include <QThreadPool>

void WorkerThreads::keepQtsPoolForPainting()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

QThreadPool *WorkerThreads::pool()
{
    // Never destroyed: work may still run on it while statics are taken apart.
    static QThreadPool *const ours = new QThreadPool;
    return ours;
}
