/*
 * Runs a Radicale process for a test and acts as a small HTTP client to fill it. The constructor
 * writes the user file, gathers the arguments and starts the server on a free port; if that fails,
 * the object exists but is not running. Calendars, address books and objects all go in through one
 * blocking request, whose status code the callers turn into true or false.
 */
#include "RadicaleServer.h"

#include "support/ServerProcess.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

RadicaleServer::RadicaleServer(const QString &certificate, const QString &key)
    : m_certificate(certificate)
    , m_tls(!certificate.isEmpty())
{
    QFile users(m_folder.filePath(QStringLiteral("users")));
    // Leaves m_running false and the process unstarted.
    if (!users.open(QIODevice::WriteOnly))
        return;
    // One htpasswd line, alice:secret, in clear text to match the "plain" encryption argument
    // below.
    users.write(QByteArray(User) + ':' + Password + '\n');
    // Closing flushes the line to disk before the server reads the file.
    users.close();
    QStringList arguments{QStringLiteral("--config"), QString(),
                          QStringLiteral("--storage-filesystem-folder"), m_folder.filePath(QStringLiteral("storage")),
                          QStringLiteral("--auth-type"), QStringLiteral("htpasswd"),
                          QStringLiteral("--auth-htpasswd-filename"), users.fileName(),
                          QStringLiteral("--auth-htpasswd-encryption"), QStringLiteral("plain"),
                          QStringLiteral("--auth-delay"), QStringLiteral("0")};
    if (m_tls)
        arguments << QStringLiteral("--server-ssl") << QStringLiteral("True") << QStringLiteral("--server-certificate")
                  << certificate << QStringLiteral("--server-key") << key;
    // Its log of the refused logins and handshakes the tests cause is noise.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // The port is known only inside the callback, so the host argument is joined there to a copy
    // of the others, which stay unchanged for a further call. A result of 0 means the server did
    // not start.
    m_port = ServerProcess::startOnFreePort(m_process, [&](int port) {
        m_process.start(QStringLiteral("radicale"),
                        arguments + QStringList{QStringLiteral("--server-hosts"), QStringLiteral("127.0.0.1:%1").arg(port)});
    });
    m_running = m_port != 0;
}

RadicaleServer::~RadicaleServer()
{
    // Done in the destructor's body, before the members go: the server has to be stopped before
    // m_folder removes the storage under it.
    ServerProcess::stop(m_process);
}

QString RadicaleServer::address() const
{
    return QStringLiteral("%1://127.0.0.1:%2/").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port);
}

int RadicaleServer::request(const QByteArray &verb, const QString &path, const QByteArray &body,
                            const QByteArray &contentType)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(address()).resolved(QUrl(path)));
    request.setRawHeader("Authorization", "Basic " + (QByteArray(User) + ':' + Password).toBase64());
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (m_tls) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Added to the system's authorities for this request only; the default configuration of
        // the process stays as it was.
        tls.setCaCertificates(tls.caCertificates() + QSslCertificate::fromPath(m_certificate));
        request.setSslConfiguration(tls);
    }
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    // The signal comes after a failure too, so the loop ends either way.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Without an HTTP answer the attribute is invalid and gives 0, which no caller takes for
    // success.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

bool RadicaleServer::makeCalendar(const QString &path, const QString &name)
{
    return request("MKCALENDAR", path,
                   "<C:mkcalendar xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop>"
                   "<D:displayname>" + name.toUtf8() + "</D:displayname></D:prop></D:set></C:mkcalendar>",
                   "application/xml") == 201;
}

bool RadicaleServer::makeAddressBook(const QString &path, const QString &name)
{
    // The resource type names both a collection and an address book; with the first alone, MKCOL
    // would make a plain collection.
    return request("MKCOL", path,
                   "<mkcol xmlns=\"DAV:\" xmlns:CR=\"urn:ietf:params:xml:ns:carddav\"><set><prop><resourcetype>"
                   "<collection/><CR:addressbook/></resourcetype><displayname>" + name.toUtf8() +
                       "</displayname></prop></set></mkcol>",
                   "application/xml") == 201;
}

bool RadicaleServer::put(const QString &path, const QByteArray &body, const QByteArray &contentType)
{
    const int status = request("PUT", path, body, contentType);
    // 201 answers a new object, 204 one that replaced an object already at the path.
    return status == 201 || status == 204;
}
