#pragma once

#include <QObject>

#include <atomic>

// Stops a server exchange from outside it, as the user's Cancel does: the
// request under way is aborted and no later one starts. The exchange may run
// on another thread than the one that stops it; it hears the stop on its
// own event loop.
class DavStop : public QObject
{
    Q_OBJECT
public:
    bool isStopped() const { return m_stopped.load(std::memory_order_acquire); }
    void stop()
    {
        if (m_stopped.exchange(true, std::memory_order_acq_rel))
            return;
        Q_EMIT stopped();
    }
    // For the next exchange, none of which runs.
    void reset() { m_stopped.store(false, std::memory_order_release); }

Q_SIGNALS:
    void stopped();

private:
    std::atomic_bool m_stopped = false;
};
