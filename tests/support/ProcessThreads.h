#pragma once

#include <QDir>

// The threads the process runs now: a worker that outlived the work it was
// started for shows here.
inline qsizetype processThreads()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}
