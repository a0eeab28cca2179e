#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>

#include <memory>

// A server of the test's own that answers as a hostile one would, on one
// loopback address (127.0.0.1, or 127.0.0.2 standing for another host) on a
// free port, in plain http or in TLS with a certificate the test made. It
// runs on a thread of its own, as a server elsewhere runs beside the
// program, so that its sending never waits for the program and the program
// never waits for it. Each path answers as set: a plain answer, an endless
// body (chunked, or under a declared length of 1 GiB), or a body dripped a
// byte at a time; an endless or dripped body starts with the answer's body,
// a beginning that reads as the answer it pretends to be. Every request is
// kept with its Authorization header.
class HostileHttpServer
{
public:
    enum class Body {
        Plain,
        // Chunks for ever.
        EndlessChunked,
        // "Content-Length: 1073741824", then bytes until the client goes.
        DeclaredGiB,
        // Bytes for ever, the length announced by nothing (the connection's end would tell).
        EndlessUndeclared,
        // One byte every `dripMilliseconds`, for ever.
        Drip,
    };
    struct Answer
    {
        int status = 207;
        QByteArray body{};
        QList<std::pair<QByteArray, QByteArray>> headers{};
        Body kind = Body::Plain;
        int dripMilliseconds = 200;
    };
    struct Request
    {
        QByteArray method;
        QString path;
        QByteArray authorization;
    };

    // `certificate` and `key` (PEM files) for TLS; none: plain http.
    explicit HostileHttpServer(const QHostAddress &address, const QString &certificate = {}, const QString &key = {})
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_context, [&] { start(address, certificate, key); }, Qt::BlockingQueuedConnection);
    }
    ~HostileHttpServer()
    {
        QMetaObject::invokeMethod(&m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    HostileHttpServer(const HostileHttpServer &) = delete;
    HostileHttpServer &operator=(const HostileHttpServer &) = delete;

private:
    void start(const QHostAddress &address, const QString &certificate, const QString &key)
    {
        if (!certificate.isEmpty()) {
            auto tls = std::make_unique<QSslServer>();
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            QFile certificateFile(certificate);
            QFile keyFile(key);
            if (certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly)) {
                configuration.setLocalCertificate(QSslCertificate(&certificateFile, QSsl::Pem));
                configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Ec, QSsl::Pem));
            }
            tls->setSslConfiguration(configuration);
            m_server = std::move(tls);
            m_scheme = QStringLiteral("https");
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        m_listening = m_server->listen(address, 0);
        m_address = m_server->serverAddress().toString();
        m_port = m_server->serverPort();
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                socket->setParent(m_server.get());
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(*socket); });
            }
        });
    }

public:

    // A key and a certificate for both loopback addresses, made by openssl
    // into `folder`: false when that failed.
    static bool makeCertificate(const QString &folder)
    {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days",
                       "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,IP:127.0.0.2", "-keyout",
                       folder + QStringLiteral("/key.pem"), "-out", folder + QStringLiteral("/cert.pem")});
        return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    }

    bool isListening() const { return m_listening; }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("%1://%2:%3%4").arg(m_scheme, m_address).arg(m_port).arg(path));
    }
    void answer(const QString &path, Answer answer)
    {
        const QMutexLocker locked(&m_mutex);
        m_answers.insert(path, std::move(answer));
    }
    void redirect(const QString &path, const QUrl &target)
    {
        answer(path, {302, {}, {{"Location", target.toEncoded()}}});
    }
    QList<Request> requests() const
    {
        const QMutexLocker locked(&m_mutex);
        return m_requests;
    }

    // A Multi-Status answer whose one property holds `href`.
    static QByteArray hrefAnswer(const QByteArray &property, const QByteArray &namespaceUri, const QByteArray &href)
    {
        return "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" xmlns:x=\"" + namespaceUri +
               "\"><d:response><d:href>/</d:href><d:propstat><d:prop><x:" + property + "><d:href>" + href +
               "</d:href></x:" + property + "></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
               "</d:response></d:multistatus>";
    }

private:
    void read(QTcpSocket &socket)
    {
        QByteArray &request = m_pending[&socket];
        request += socket.readAll();
        const qsizetype headEnd = request.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = request.left(headEnd);
        const QList<QByteArray> words = head.split(' ');
        Request taken{words.value(0), QString::fromLatin1(words.value(1)), {}};
        qint64 contentLength = 0;
        for (const QByteArray &line : head.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("authorization:"))
                taken.authorization = trimmed.mid(14).trimmed();
            if (trimmed.toLower().startsWith("content-length:"))
                contentLength = trimmed.mid(15).trimmed().toLongLong();
        }
        // The request's own body is waited for, so that the client is not cut off mid-upload.
        if (request.size() < headEnd + 4 + contentLength)
            return;
        m_pending.remove(&socket);
        Answer answer;
        {
            const QMutexLocker locked(&m_mutex);
            m_requests.append(taken);
            answer = m_answers.value(taken.path, Answer{404, "not here"});
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nConnection: close\r\n"
                         "Content-Type: application/xml; charset=utf-8\r\n";
        for (const auto &[name, value] : answer.headers)
            out += name + ": " + value + "\r\n";
        switch (answer.kind) {
        case Body::Plain:
            // The body goes as it is, not copied: a test of the memory the
            // program holds counts this server's too.
            socket.write(out + "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n");
            socket.write(answer.body);
            socket.disconnectFromHost();
            return;
        case Body::EndlessChunked:
            socket.write(out + "Transfer-Encoding: chunked\r\n\r\n");
            if (!answer.body.isEmpty())
                socket.write(QByteArray::number(answer.body.size(), 16) + "\r\n" + answer.body + "\r\n");
            break;
        case Body::DeclaredGiB:
            socket.write(out + "Content-Length: 1073741824\r\n\r\n" + answer.body);
            break;
        case Body::EndlessUndeclared:
            socket.write(out + "\r\n" + answer.body);
            break;
        case Body::Drip: {
            socket.write(out + "Content-Length: 1000000\r\n\r\n" + answer.body);
            auto *timer = new QTimer(&socket);
            QObject::connect(timer, &QTimer::timeout, &socket, [&socket] { socket.write("x"); });
            timer->start(answer.dripMilliseconds);
            return;
        }
        }
        // Kept a megabyte ahead of what the client has taken.
        const bool chunked = answer.kind == Body::EndlessChunked;
        const auto more = [&socket, chunked] {
            static const QByteArray block(64 * 1024, 'x');
            static const QByteArray chunk = QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n";
            while (socket.state() == QAbstractSocket::ConnectedState && socket.bytesToWrite() < 1024 * 1024)
                socket.write(chunked ? chunk : block);
        };
        QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, more);
        more();
    }

    QThread m_thread;
    QObject m_context;
    std::unique_ptr<QTcpServer> m_server;
    QString m_scheme = QStringLiteral("http");
    bool m_listening = false;
    QString m_address;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<Request> m_requests;
};
