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
// them), the credentials sent only to an allowed address.
namespace DavTransport {

bool isLoopback(const QUrl &url);
bool allowed(const DavAccount &account, const QUrl &url);
// Why `url` may not be asked, or nothing.
std::optional<QString> refusal(const DavAccount &account, const QUrl &url);
// Gives `request` the credentials and the trust of `account`; an error text
// when its certificate file holds no certificate.
std::optional<QString> prepare(QNetworkRequest &request, const DavAccount &account, const QString &password);

} // namespace DavTransport
