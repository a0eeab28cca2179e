#pragma once

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <functional>

// The tests' one way of waiting for a state they need: a server listening,
// a window shown, a file written again, a connection closed. The state is
// looked at again and again until it holds. A loaded machine may hold any
// process up for many seconds, so the wait ends otherwise only at a cap of
// minutes, for a hang: the cap is never a verdict on how soon the state
// came.
namespace Polling {

inline constexpr std::chrono::minutes HangCap{3};
// The same for Qt's waits, which take milliseconds.
inline constexpr int HangCapMilliseconds = int(std::chrono::milliseconds(HangCap).count());

// Whether the test's own event loop turns between the looks: it must for a
// state that objects living on the test's thread bring about.
enum class Events {
    LeftWaiting,
    Handled,
};

// Whether `holds` comes true before `cap`.
inline bool until(const std::function<bool()> &holds, Events events = Events::LeftWaiting,
                  std::chrono::milliseconds cap = HangCap)
{
    const auto deadline = std::chrono::steady_clock::now() + cap;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (events == Events::Handled)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(events == Events::Handled ? 10 : 50);
    }
    return true;
}

} // namespace Polling
