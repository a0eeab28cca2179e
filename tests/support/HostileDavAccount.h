#pragma once

#include "exchange/calendars/DavAccount.h"
#include "support/HostileHttpServer.h"

// The account a user would enter for `server`'s WebDAV folder "/dav/":
// plain HTTP, which only a loopback server is let use.
inline DavAccount hostileDavAccount(const HostileHttpServer &server, int timeoutMilliseconds = 10000)
{
    DavAccount account;
    account.address = server.url(QStringLiteral("/dav/"));
    account.user = QStringLiteral("alice");
    account.plainHttpOnLoopback = true;
    account.timeoutMilliseconds = timeoutMilliseconds;
    return account;
}
