#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

// The threads the process runs now: a worker that outlived the work it was
// started for shows here.
inline qsizetype processThreads()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The same, once any threads beyond `expected` have had time to go: a thread
// already joined can still be listed for a moment while the system takes it
// down, longer on a loaded machine. The bound is only for a thread that
// never goes.
inline qsizetype processThreadsOnceDownTo(qsizetype expected)
{
    const QDeadlineTimer bound(10000);
    qsizetype threads = processThreads();
    while (threads > expected && !bound.hasExpired()) {
        QThread::msleep(1);
        threads = processThreads();
    }
    return threads;
}
