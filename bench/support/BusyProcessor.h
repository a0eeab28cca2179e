#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// The virtual processors of this machine kind slow down while idle and need
// about half a second of work to come back to speed: a process started after
// a pause would be timed partly at the slow speed, which a user's own
// computer does not have. Each timed run is started after this much work.
inline void keepProcessorBusy(double seconds)
{
    QElapsedTimer busy;
    busy.start();
    volatile quint64 spins = 0;
    while (double(busy.nsecsElapsed()) < seconds * 1e9)
        spins = spins + 1;
}
