#include "exchange/calendars/DavTransport.h"

#include "exchange/calendars/DavAccount.h"

#include <QHostAddress>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

namespace DavTransport {

bool isLoopback(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool allowed(const DavAccount &account, const QUrl &url)
{
    if (url.scheme() == QStringLiteral("https"))
        return !url.host().isEmpty();
    return url.scheme() == QStringLiteral("http") && account.plainHttpOnLoopback && isLoopback(url);
}

QUrl accountAddress(const DavAccount &account)
{
    // As the sheets read a typed address: "host:8443/dav" names no scheme.
    const QString typed = account.address.toString();
    return typed.contains(QStringLiteral("://")) ? account.address : QUrl(QStringLiteral("https://") + typed);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const auto defaultPort = [](const QUrl &url) { return url.scheme() == QStringLiteral("https") ? 443 : 80; };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

std::optional<QString> refusal(const DavAccount &account, const QUrl &url)
{
    if (!allowed(account, url))
        return QStringLiteral("%1 is not a secure (https) address").arg(url.toString(QUrl::RemoveUserInfo));
    const QUrl own = accountAddress(account);
    if (!sameOrigin(url, own))
        return QStringLiteral("the server led to %1, another server than the account's (%2); the user name and "
                              "password go only to the account's server, so it was not asked")
            .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment),
                 own.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment));
    return std::nullopt;
}

std::optional<QString> prepare(QNetworkRequest &request, const DavAccount &account, const QString &password)
{
    // The one place credentials are put on a request: never for another server.
    if (const std::optional<QString> refused = refusal(account, request.url()))
        return refused;
    request.setRawHeader("Authorization", "Basic " + (account.user + u':' + password).toUtf8().toBase64());
    // A compressed answer is counted unpacked, against the exchange's bound
    // (BoundedReply), and refused as too large there. Qt's own check refuses
    // an answer for how well it packs, as a calendar of like events may,
    // with a reason that names nothing.
    request.setDecompressedSafetyCheckThreshold(-1);
    if (request.url().scheme() != QStringLiteral("https"))
        return std::nullopt;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!account.caFile.isEmpty()) {
        const QList<QSslCertificate> own = QSslCertificate::fromPath(account.caFile);
        if (own.isEmpty())
            return QStringLiteral("no certificate in %1").arg(account.caFile);
        tls.setCaCertificates(tls.caCertificates() + own);
    }
    request.setSslConfiguration(tls);
    return std::nullopt;
}

} // namespace DavTransport
