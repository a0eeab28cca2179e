#pragma once

#include "exchange/calendars/DavAccount.h"
#include "exchange/calendars/ExchangeBounds.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class DavStop;
class QNetworkAccessManager;
struct DavAnswer;
struct DavResource;

// Talks to a CalDAV or CardDAV server: finds the account's collections
// (from ".well-known" through the principal to the home set, then one level
// below it) and fetches the objects of one (calendar-query or
// addressbook-query, nothing expanded by the server), on the thread it was
// made on. Requests run on that thread's event loop and are bounded: https
// only (plain http only to a loopback address when the account allows it),
// the system's certificate checks never skipped, at most 5 redirects and
// never from https to http, no request (a redirect's or an href's) to
// another server than the account's. One client is one exchange: its
// answers together are held to the account's time limit, from the client's
// making to its last byte, and to 64 MiB counted unpacked as they arrive
// (BoundedReply), each read as it arrives (DavMultistatus) and never held
// whole.
class DavClient
{
public:
    static constexpr int MostRedirects = 5;
    // As much as one calendar file an import reads.
    static constexpr qint64 LargestExchange = 64 * 1024 * 1024;

    DavClient(const DavAccount &account, const QString &password);
    ~DavClient();

    // Once `stop` is stopped the request under way is aborted and every later
    // one fails at once, as stopped (not owned; none: nothing stops it). It
    // may be stopped from another thread.
    void setStop(const DavStop *stop) { m_stop = stop; }

    // Those on another server than the account's are marked.
    std::variant<QList<DavCollection>, DavError> collections();
    // Hands the text of each calendar object or card of `collection` to
    // `take` as its part of the answer arrives; none is kept here.
    std::optional<DavError> objects(const DavCollection &collection,
                                    const std::function<void(const QByteArray &)> &take);
    // The answers have come to more than one exchange takes.
    bool outgrewItsBound() const { return m_bounds.outgrown(); }

private:
    using ResourceTaker = std::function<void(DavResource &&)>;
    // A request whose answer must be a readable Multi-Status, redirects
    // followed; its resources go to `take` as they arrive, or are kept in
    // the answer when there is none.
    std::variant<DavAnswer, DavError> multistatus(const QString &step, const QByteArray &verb, QUrl url,
                                                  const QByteArray &body, int depth, const ResourceTaker &take = {});
    std::variant<QUrl, DavError> propertyHref(const QString &step, const QUrl &url, const QByteArray &property,
                                              const QByteArray &namespaceUri);
    DavError error(const QString &step, const QString &detail) const;
    DavError stopped(const QString &step) const;

    DavAccount m_account;
    QString m_password;
    std::unique_ptr<QNetworkAccessManager> m_network;
    const DavStop *m_stop = nullptr;
    ExchangeBounds m_bounds;
};
