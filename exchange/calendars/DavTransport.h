#pragma once

#include <QString>

#include <optional>

class QNetworkRequest;
class QUrl;
struct DavAccount;

// The rules every request to a DAV server follows, for reading calendars and
// for publishing alike: https only (plain http only to a loopback address
// when the account allows it, refused before any connection), the system's
// certificate checks never skipped (the account's own authority added to
// them), the credentials sent only to an allowed address of the account's
// own server. A redirect or an href to another server is refused rather
// than followed without the credentials: such a server cannot give the
// account's calendars, and what it gave would be imported from a server the
// user never named.
namespace DavTransport {

bool isLoopback(const QUrl &url);
bool allowed(const DavAccount &account, const QUrl &url);
// The account's address, https when it names no scheme.
QUrl accountAddress(const DavAccount &account);
// Same scheme, host and port (a missing port is the scheme's own).
bool sameOrigin(const QUrl &a, const QUrl &b);
// Why `url` may not be asked with the account's credentials, or nothing:
// an address that is not secure, or one on another server (scheme, host or
// port) than the account's, where a redirect or an href may lead.
std::optional<QString> refusal(const DavAccount &account, const QUrl &url);
// Gives `request` the credentials and the trust of `account`, and leaves a
// compressed answer's bound to the exchange; an error text when its
// certificate file holds no certificate.
std::optional<QString> prepare(QNetworkRequest &request, const DavAccount &account, const QString &password);

} // namespace DavTransport
