#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QStringList>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP server on 127.0.0.1 on a free port, run by the test's own
// event loop: each path answers as the test set it up. Nothing leaves the
// machine. A path without an answer is a 404.
class LocalHttpServer
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body{};
        QList<std::pair<QByteArray, QByteArray>> headers{};
        // Announce the body's length (otherwise the connection's end marks it).
        bool announceLength = true;
        // Take the request and never answer.
        bool silent = false;
    };

    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(*socket); });
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void answer(const QString &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    // How paths without an answer of their own are answered (a 404 unless set).
    void answerOtherPaths(Answer answer) { m_otherPaths = std::move(answer); }
    // A redirect to `target` (absolute or relative).
    void redirect(const QString &path, const QString &target)
    {
        answer(path, {302, {}, {{"Location", target.toUtf8()}}});
    }
    int requestCount(const QString &path) const { return m_requests.value(path); }
    // Every path asked for, in no order.
    QStringList requestedPaths() const { return m_requests.keys(); }

private:
    void read(QTcpSocket &socket)
    {
        QByteArray &request = m_pending[&socket];
        request += socket.readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        m_pending.remove(&socket);
        ++m_requests[path];
        const Answer answer = m_answers.value(path, m_otherPaths);
        if (answer.silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nConnection: close\r\n";
        for (const auto &[name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        if (answer.announceLength)
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        socket.write(head + "\r\n" + answer.body);
        socket.disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    Answer m_otherPaths{404, "not here"};
    QHash<QTcpSocket *, QByteArray> m_pending;
    QHash<QString, int> m_requests;
};
