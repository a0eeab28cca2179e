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

std::optional<QString> refusal(const DavAccount &account, const QUrl &url)
{
    if (allowed(account, url))
        return std::nullopt;
    return QStringLiteral("%1 is not a secure (https) address").arg(url.toString(QUrl::RemoveUserInfo));
}

std::optional<QString> prepare(QNetworkRequest &request, const DavAccount &account, const QString &password)
{
    request.setRawHeader("Authorization", "Basic " + (account.user + u':' + password).toUtf8().toBase64());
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
