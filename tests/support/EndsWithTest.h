#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

// Makes a process the test starts (a server, the window manager, the
// program) end with the test program: one that crashes runs no destructor,
// and what it started would run on, orphaned, holding a port, a display and
// files in a folder already removed. Asked to end, it ends as it does when
// the test stops it. Set before the start; the test's own thread starts it.
inline void endWithTest(QProcess &process)
{
    const pid_t test = getpid();
    process.setChildProcessModifier([test] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The test may have ended between the fork and the line above.
        if (getppid() != test)
            _exit(1);
    });
}

// Whether the process runs, as the system tells now; a process ended and not
// yet waited for by its parent (perhaps none) does not.
inline bool processRuns(qint64 processId)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (processId <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...", the name perhaps holding spaces and parentheses.
    const QByteArray line = stat.readAll();
    const QByteArray state = line.mid(line.lastIndexOf(')') + 2, 1);
    return !state.isEmpty() && state != "Z" && state != "X";
}
