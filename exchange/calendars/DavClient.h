#pragma once

#include "exchange/calendars/DavAccount.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <variant>

class DavStop;
class QNetworkAccessManager;
class QNetworkRequest;
struct DavAnswer;
struct DavResponse;

// Talks to a CalDAV or CardDAV server: finds the account's collections
// (from ".well-known" through the principal to the home set, then one level
// below it) and fetches the objects of one (calendar-query or
// addressbook-query, nothing expanded by the server). Requests run on the
// event loop and are bounded: https only (plain http only to a loopback
// address when the account allows it), the system's certificate checks never
// skipped, at most 5 redirects and never from https to http, no request (a
// redirect's or an href's) to another server than the account's, each
// answer held to a time limit as a whole and to 64 MiB counted as it
// arrives (BoundedReply), XML without a DTD.
class DavClient
{
public:
    static constexpr int MostRedirects = 5;
    static constexpr qint64 LargestResponse = 64 * 1024 * 1024;

    DavClient(const DavAccount &account, const QString &password);
    ~DavClient();

    // Once `stop` is stopped the request under way is aborted and every later
    // one fails at once, as stopped (not owned; none: nothing stops it).
    void setStop(const DavStop *stop) { m_stop = stop; }

    std::variant<QList<DavCollection>, DavError> collections();
    // The text of each calendar object or card.
    std::variant<QList<QByteArray>, DavError> objects(const DavCollection &collection);

private:
    std::variant<DavResponse, DavError> send(const QString &step, const QByteArray &verb, QUrl url,
                                             const QByteArray &body, int depth);
    std::variant<DavResponse, DavError> sendOnce(const QString &step, const QByteArray &verb, const QUrl &url,
                                                 const QByteArray &body, int depth);
    // A request whose answer must be a readable Multi-Status.
    std::variant<DavAnswer, DavError> multistatus(const QString &step, const QByteArray &verb, const QUrl &url,
                                                  const QByteArray &body, int depth);
    std::variant<QUrl, DavError> propertyHref(const QString &step, const QUrl &url, const QByteArray &property,
                                              const QByteArray &namespaceUri);
    DavError error(const QString &step, const QString &detail) const;
    DavError stopped(const QString &step) const;

    DavAccount m_account;
    QString m_password;
    std::unique_ptr<QNetworkAccessManager> m_network;
    const DavStop *m_stop = nullptr;
};
