#pragma once

#include "support/Polling.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QThread>

#include <optional>

// How a program's main thread stands, from the system's record of it: its
// state ('R' running or ready to run, 'S' waiting, ...) and the processor
// time it has spent, in clock ticks. None when the program is gone.
struct MainThreadState
{
    char state;
    qint64 ticks;

    friend bool operator==(const MainThreadState &, const MainThreadState &) = default;
};

inline std::optional<MainThreadState> mainThreadState(qint64 program)
{
    QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(program));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "pid (name) state ppid ...": the fields after the name, which may hold
    // spaces and parentheses, from the state on; utime and stime are the
    // 12th and 13th of them.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13 || fields.at(0).isEmpty())
        return std::nullopt;
    return MainThreadState{fields.at(0).at(0), fields.at(11).toLongLong() + fields.at(12).toLongLong()};
}

// Whether the program has handled what reached it so far: the X server has
// handed it the keys and clicks a test sent before xdotool returned, and a
// program that waits for more, spending nothing, a tenth of a second long,
// has read them and done what they set going on its event loop. A program
// that never settles (or is gone) answers false, at the cap for a hang.
inline bool programIdle(qint64 program, int milliseconds = Polling::HangCapMilliseconds)
{
    constexpr int QuietLooks = 5;
    QElapsedTimer waited;
    waited.start();
    std::optional<MainThreadState> before = mainThreadState(program);
    for (int quiet = 0; before && waited.elapsed() < milliseconds;) {
        QThread::msleep(20);
        const std::optional<MainThreadState> now = mainThreadState(program);
        quiet = now && now->state == 'S' && now == before ? quiet + 1 : 0;
        if (quiet == QuietLooks)
            return true;
        before = now;
    }
    return false;
}
