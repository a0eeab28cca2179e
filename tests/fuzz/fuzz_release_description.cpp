// The update server's answer from the fuzzer's bytes, whole (status line,
// headers and body), fetched as the update check fetches it, with its
// bounds on size, redirects and time, and the release description it gives
// read for a user of this version and one of an older line: the text shown
// of a release stays within its bound. The bytes are
// read as a description as they come too, since most answers the fuzzer
// makes are no HTTP. The server, on this computer, is the application's
// proxy and answers every request with the bytes: whatever address a
// redirect names, no name is looked up and no other computer reached.
#include "FuzzedApplication.h"
#include "ReaderAnswer.h"

#include "app/update/ReleaseCheck.h"
#include "app/update/ReleaseFetch.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Answers each request, once its head has come, with `answer` and closes.
class AnsweringProxy
{
public:
    AnsweringProxy()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            std::abort();
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(*socket); });
            }
        });
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server.serverPort()));
    }

    QByteArray answerBytes;

private:
    void answer(QTcpSocket &socket)
    {
        QByteArray request = socket.property("request").toByteArray() + socket.readAll();
        socket.setProperty("request", request);
        if (!request.contains("\r\n\r\n"))
            return;
        socket.setProperty("request", QVariant());
        socket.write(answerBytes);
        socket.disconnectFromHost();
    }

    QTcpServer m_server;
};

AnsweringProxy *proxy = nullptr;

const ReleaseCheck::Installed Readers[] = {
    {QStringLiteral("5.0.6"), QStringLiteral("6.4.2"), false},
    {QStringLiteral("4.1b2"), QStringLiteral("10.4"), true},
};

std::optional<QByteArray> fetched()
{
    ReleaseFetch fetch;
    // The answer is at hand at once: waiting longer finds nothing more.
    fetch.setTimeout(2000);
    std::optional<QByteArray> body;
    bool ended = false;
    QEventLoop loop;
    QObject::connect(&fetch, &ReleaseFetch::finished, &loop, [&](const std::optional<QByteArray> &given) {
        body = given;
        ended = true;
        loop.quit();
    });
    fetch.start(QUrl(QStringLiteral("http://updates.example.com/release.plist")));
    if (!ended)
        loop.exec();
    return body;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQuietApplication(argc, argv);
    proxy = new AnsweringProxy;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    proxy->answerBytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QByteArray> body = fetched();
    bool took = false;
    for (const ReleaseCheck::Installed &installed : Readers) {
        for (const QByteArray &description : {proxy->answerBytes, body.value_or(QByteArray())}) {
            const ReleaseCheck check = ReleaseCheck::evaluate(description, installed);
            // What is shown of a release is bounded, whatever it says.
            if (check.info.size() > ReleaseCheck::MaxInfoLength)
                std::abort();
            took = took || check.result != ReleaseCheck::Unreadable;
        }
    }
    return readerTook(took);
}
