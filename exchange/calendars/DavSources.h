#pragma once

#include "exchange/calendars/DavAccount.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <variant>

class CredentialStore;
class DavStop;
struct DocumentError;

// The texts of the chosen collections of an account, all fetched before any
// is used.
struct DavFetch
{
    QList<DavCollection> collections;
    // The objects of each collection, in the same order.
    QList<QList<QByteArray>> objects;
};

class DavSources
{
public:
    // The account's collections; a password missing from `passwords` is an
    // error of the first step. A `stop` stopped meanwhile ends the exchange
    // with an error marked as stopped.
    static std::variant<QList<DavCollection>, DavError> list(const DavAccount &account, CredentialStore &passwords,
                                                             const DavStop *stop = nullptr);
    // The objects of the collections named in `names` (all when empty); a
    // name the account has not is an error.
    static std::variant<DavFetch, DavError> fetch(const DavAccount &account, CredentialStore &passwords,
                                                  const QStringList &names, const DavStop *stop = nullptr);
    // The error as the user is told it: the account, the step and what went wrong.
    static DocumentError refusal(const DavError &error);
};
