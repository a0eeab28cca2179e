#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>

// What the tests' own servers share: a free port on 127.0.0.1, the wait
// until the server answers on it, and the stop by process id.
namespace ServerProcess {

inline int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// True once `port` takes a connection, within `milliseconds`, while the
// server runs.
inline bool waitUntilListening(const QProcess &server, int port, int milliseconds = 10000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds && server.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Asks the server to end, and ends it when it does not within 5 s.
inline void stop(QProcess &server)
{
    const qint64 pid = server.processId();
    if (pid <= 0)
        return;
    ::kill(pid_t(pid), SIGTERM);
    if (!server.waitForFinished(5000)) {
        ::kill(pid_t(pid), SIGKILL);
        server.waitForFinished(5000);
    }
}

} // namespace ServerProcess
