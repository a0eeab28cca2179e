#pragma once

#include "exchange/calendars/DavAccount.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <variant>

class CredentialStore;
class DavStop;
struct DocumentError;

// The collections a fetch went through.
struct DavFetch
{
    // Those fetched, in order.
    QList<DavCollection> fetched;
    // Those chosen that are kept on another server than the account's:
    // never asked, as the account's credentials go only to its own.
    QList<DavCollection> elsewhere;
};

class DavSources
{
public:
    // What one import fetches at the most: each is a request of its own,
    // and every server's calendars the user ticked by default.
    static constexpr int MostCollections = 100;

    // The account's password from `passwords`; missing, an error of the
    // first step.
    static std::variant<QString, DavError> password(const DavAccount &account, CredentialStore &passwords);
    // The account's collections; a password missing from `passwords` is an
    // error of the first step. A `stop` stopped meanwhile ends the exchange
    // with an error marked as stopped.
    static std::variant<QList<DavCollection>, DavError> list(const DavAccount &account, CredentialStore &passwords,
                                                             const DavStop *stop = nullptr);
    // Fetches the collections named in `names` (all when empty) in one
    // exchange, on the calling thread, and hands each object's text to
    // `take` with its collection as it arrives, keeping none. A name the
    // account has not, or more collections than one import fetches, is an
    // error before any is fetched.
    static std::variant<DavFetch, DavError>
    fetch(const DavAccount &account, const QString &password, const QStringList &names, const DavStop *stop,
          const std::function<void(const DavCollection &, const QByteArray &)> &take);
    // The error as the user is told it: the account, the step and what went wrong.
    static DocumentError refusal(const DavError &error);
};
