#pragma once

#include "support/EndsWithTest.h"
#include "support/Polling.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <functional>
#include <unistd.h>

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

// The kernel's name ("socket:[inode]") of the socket listening on
// 127.0.0.1:`port`, or nothing while none does.
inline QByteArray listeningSocket(int port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 9 && fields.at(1) == local && fields.at(3) == "0A")
            return "socket:[" + fields.at(9) + ']';
    }
    return {};
}

inline bool holds(const QProcess &server, const QByteArray &socket)
{
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(server.processId());
    for (const QString &entry : QDir(descriptors).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64];
        const ssize_t length = ::readlink(QFile::encodeName(descriptors + u'/' + entry).constData(), target, sizeof target);
        if (length > 0 && QByteArray(target, length) == socket)
            return true;
    }
    return false;
}

// Whether the process still runs, as the system tells now: the QProcess
// learns of an end only in an event loop or a wait of its own.
inline bool stillRuns(const QProcess &process)
{
    return processRuns(process.processId());
}

// True once the server itself listens on `port`, false when it ended first
// or did not within `cap`: starting takes a loaded machine many times its
// half second of processor time, so the cap is for a hang. A port that
// another test's server took between freePort() and the start is not taken
// for this one's: connecting would reach the other server.
inline bool waitUntilListening(const QProcess &server, int port, int cap = Polling::HangCapMilliseconds)
{
    bool listening = false;
    Polling::until(
        [&] {
            const QByteArray socket = listeningSocket(port);
            if (!socket.isEmpty() && holds(server, socket)) {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, quint16(port));
                listening = probe.waitForConnected(Polling::HangCapMilliseconds);
            }
            return listening || !stillRuns(server);
        },
        Polling::Events::LeftWaiting, std::chrono::milliseconds(cap));
    return listening;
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

// Starts the server with `launch` on a free port, and on another when it
// ends without listening on the first (another server took it meanwhile).
// Returns the port it listens on, or 0.
inline int startOnFreePort(QProcess &server, const std::function<void(int port)> &launch)
{
    endWithTest(server);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int port = freePort();
        launch(port);
        if (server.waitForStarted(Polling::HangCapMilliseconds) && waitUntilListening(server, port))
            return port;
        stop(server);
    }
    return 0;
}

} // namespace ServerProcess
