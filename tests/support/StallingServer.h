#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A server that takes connections and never answers; it counts the
// connections taken and those its client has closed.
class StallingServer
{
public:
    StallingServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++taken;
                QObject::connect(socket, &QTcpSocket::disconnected, &m_server, [this] { ++closed; });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

    int taken = 0;
    int closed = 0;

private:
    QTcpServer m_server;
};
