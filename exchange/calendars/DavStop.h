#pragma once

#include <QObject>

// Stops a server exchange from outside it, as the user's Cancel does: the
// request under way is aborted and no later one starts.
class DavStop : public QObject
{
    Q_OBJECT
public:
    bool isStopped() const { return m_stopped; }
    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        Q_EMIT stopped();
    }
    // For the next exchange.
    void reset() { m_stopped = false; }

Q_SIGNALS:
    void stopped();

private:
    bool m_stopped = false;
};
