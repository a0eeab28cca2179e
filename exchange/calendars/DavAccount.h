#pragma once

#include <QString>
#include <QUrl>

// A calendar (CalDAV) or address (CardDAV) server account. Its password is
// kept apart, in a CredentialStore.
struct DavAccount
{
    enum class Kind {
        Calendars,
        AddressBooks,
    };

    Kind kind = Kind::Calendars;
    // An address without a scheme is https.
    QUrl address;
    QString user;
    // Certificates (PEM) trusted besides the system's, for a server with its
    // own authority.
    QString caFile;
    // For tests only: plain http to a loopback address. Never set silently.
    bool plainHttpOnLoopback = false;
    // What one exchange with the server may take as a whole, however many
    // requests make it up: the listing of the collections, or an import's
    // fetching of every collection it chose.
    int timeoutMilliseconds = 60000;

    // How the account is named in errors and in the keyring.
    QString name() const { return user + u'@' + address.toString(QUrl::RemoveUserInfo); }
};

// What went wrong, and at which step, with which account.
struct DavError
{
    QString account;
    QString step;
    QString detail;
    // The user stopped the exchange: nothing to tell.
    bool stopped = false;
};

// One calendar or address book of an account.
struct DavCollection
{
    QUrl url;
    QString name;
    // Kept on another server than the account's, which its credentials do
    // not go to: listed, never fetched.
    bool elsewhere = false;
};
