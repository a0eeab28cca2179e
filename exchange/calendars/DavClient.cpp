/*
 * Runs one exchange with a CalDAV or CardDAV server as a chain of WebDAV requests. collections()
 * asks for the principal, then the home set, then what lies one level below it; objects() sends
 * one query for a collection and passes on each object's text. Both go through multistatus(),
 * which checks stop, time and address before each request, follows redirects itself and feeds the
 * body to a DavMultistatus as it arrives. Failures travel back as DavError values and end the
 * chain, except where the principal is tried at a second address. The bounds are shared by all
 * requests of the client.
 */
#include "exchange/calendars/DavClient.h"

#include "exchange/calendars/BoundedReply.h"
#include "exchange/calendars/DavMultistatus.h"
#include "exchange/calendars/DavStop.h"
#include "exchange/calendars/DavTransport.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

// A Multi-Status answer and the address that gave it, which its hrefs are
// relative to.
struct DavAnswer
{
    QUrl url;
    QList<DavResource> resources;
};

namespace {

const QByteArray DavNamespace = "DAV:";
const QByteArray CalDavNamespace = "urn:ietf:params:xml:ns:caldav";
const QByteArray CardDavNamespace = "urn:ietf:params:xml:ns:carddav";

// Both arguments go into the XML unescaped, so they must be plain names such as the constants used
// here. The prefix x stands for the property's namespace, which may itself be DAV:.
QByteArray propfindBody(const QByteArray &property, const QByteArray &namespaceUri)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:propfind xmlns:d=\"DAV:\" xmlns:x=\"" + namespaceUri +
           "\"><d:prop><x:" + property + "/></d:prop></d:propfind>";
}

const QByteArray CollectionsBody = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                   "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:displayname/>"
                                   "</d:prop></d:propfind>";

// The filter asks for objects that hold a VEVENT and sets no time range, so past and future events
// come alike.
const QByteArray CalendarQuery = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                                 "<d:prop><d:getetag/><c:calendar-data/></d:prop>"
                                 "<c:filter><c:comp-filter name=\"VCALENDAR\"><c:comp-filter name=\"VEVENT\"/>"
                                 "</c:comp-filter></c:filter></c:calendar-query>";

const QByteArray AddressQuery = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<r:addressbook-query xmlns:d=\"DAV:\" xmlns:r=\"urn:ietf:params:xml:ns:carddav\">"
                                "<d:prop><d:getetag/><r:address-data/></d:prop></r:addressbook-query>";

// Joined by one space, as DavMultistatus names properties and their children: resourcetype in DAV:
// becomes "DAV: resourcetype". Both sides must keep the same form or the lookups find nothing.
QString qualifiedName(const QByteArray &namespaceUri, const char *local)
{
    return QString::fromUtf8(namespaceUri) + u' ' + QLatin1String(local);
}

// 0 as long as no HTTP status has come, after a failed connection for instance, since the missing
// attribute converts to 0.
int httpStatus(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

DavClient::DavClient(const DavAccount &account, const QString &password)
    : m_account(account)
    , m_password(password)
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_bounds(LargestExchange, account.timeoutMilliseconds)
{
    if (m_account.address.scheme().isEmpty())
        m_account.address = QUrl(QStringLiteral("https://") + m_account.address.toString());
    // Redirects come back as answers, so multistatus() can count them and check each target before
    // a request goes there.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

DavClient::~DavClient() = default;

DavError DavClient::error(const QString &step, const QString &detail) const
{
    return {m_account.name(), step, detail};
}

DavError DavClient::stopped(const QString &step) const
{
    DavError stopped = error(step, QStringLiteral("stopped"));
    stopped.stopped = true;
    return stopped;
}

// Each turn of the loop is one request; a redirect only changes `url` and goes round, so the stop,
// time and address checks hold for its target too. With a taker, resources already handed on are
// not called back when the answer fails later.
std::variant<DavAnswer, DavError> DavClient::multistatus(const QString &step, const QByteArray &verb, QUrl url,
                                                         const QByteArray &body, int depth, const ResourceTaker &take)
{
    for (int redirects = 0;; ++redirects) {
        if (m_stop && m_stop->isStopped())
            return stopped(step);
        // No request starts once the exchange's time is up.
        if (m_bounds.millisecondsLeft() == 0)
            return error(step, m_bounds.timedOutText());
        if (const std::optional<QString> refused = DavTransport::refusal(m_account, url))
            return error(step, *refused);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
        request.setRawHeader("Depth", QByteArray::number(depth));
        if (const std::optional<QString> fault = DavTransport::prepare(request, m_account, m_password))
            return error(step, *fault);
        auto *upload = new QBuffer;
        upload->setData(body);
        QNetworkReply *reply = m_network->sendCustomRequest(request, verb, upload);
        upload->setParent(reply);
        // Made anew each turn: hrefs are relative to the address that answered last, not to the
        // one first asked.
        DavAnswer answer{url, {}};
        DavMultistatus reader;
        // Only a Multi-Status is read; any other answer tells by its status.
        const auto read = [&](const QByteArray &piece) {
            if (httpStatus(reply) != 207)
                return true;
            if (!reader.addData(piece))
                return false;
            for (DavResource &resource : reader.takeResources()) {
                if (take)
                    take(std::move(resource));
                else
                    answer.resources.append(std::move(resource));
            }
            return true;
        };
        BoundedReply exchange(reply, m_bounds, read, m_stop);
        switch (exchange.wait()) {
        case BoundedReply::Ending::Stopped:
            return stopped(step);
        case BoundedReply::Ending::TooLarge:
        case BoundedReply::Ending::TimedOut:
            return error(step, exchange.endingText());
        case BoundedReply::Ending::Refused:
            return error(step, reader.fault());
        case BoundedReply::Ending::Running:
        case BoundedReply::Ending::Answered:
            break;
        }
        // The status is judged before the reader's result, because a body with another status was
        // never read and finish() would call it empty.
        const int status = httpStatus(reply);
        if (status == 401)
            return error(step, QStringLiteral("the server refused the user name or password"));
        if (status == 0)
            return error(step, reply->errorString());
        if (status >= 300 && status < 400) {
            // A relative target is resolved against the current address. A redirect without a
            // target, or to the same address, leaves `target` equal to `url` and is told below as
            // a plain status such as 302.
            const QUrl target = url.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
            if (target != url) {
                // `redirects` counts those already followed: at 5 the sixth request has been
                // answered, and one more redirect is refused.
                if (redirects == MostRedirects)
                    return error(step, QStringLiteral("more than %1 redirects").arg(MostRedirects));
                if (url.scheme() == QStringLiteral("https") && target.scheme() != QStringLiteral("https"))
                    return error(step, QStringLiteral("a redirect away from https"));
                url = target;
                continue;
            }
        }
        if (status != 207)
            return error(step, QStringLiteral("the server answered %1").arg(status));
        // A compressed answer that does not unpack, say.
        if (reply->error() != QNetworkReply::NoError)
            return error(step, QStringLiteral("the answer broke off: %1").arg(reply->errorString()));
        // Catches an answer that ended without a network error but before its root element closed.
        if (!reader.finish())
            return error(step, reader.fault());
        return answer;
    }
}

// Asks about the address itself (depth 0) and takes the first href of the first resource that has
// one for the property. A relative one such as /principals/7/ is resolved against the address that
// answered, after redirects.
std::variant<QUrl, DavError> DavClient::propertyHref(const QString &step, const QUrl &url, const QByteArray &property,
                                                     const QByteArray &namespaceUri)
{
    const std::variant<DavAnswer, DavError> answered =
        multistatus(step, "PROPFIND", url, propfindBody(property, namespaceUri), 0);
    if (const DavError *failed = std::get_if<DavError>(&answered))
        return *failed;
    const DavAnswer &answer = std::get<DavAnswer>(answered);
    const QString name = QString::fromUtf8(namespaceUri) + u' ' + QString::fromUtf8(property);
    for (const DavResource &resource : answer.resources)
        if (const DavProperty *found = resource.property(name); found && !found->hrefs.isEmpty())
            return answer.url.resolved(QUrl(found->hrefs.first()));
    // Servers without the property are asked at the same address again.
    return answer.url;
}

// Each step takes its address from the one before, so an error ends the listing, but for the
// second try at the principal.
std::variant<QList<DavCollection>, DavError> DavClient::collections()
{
    const bool calendars = m_account.kind == DavAccount::Kind::Calendars;
    QUrl start = m_account.address;
    // Only an address without a path is looked up at the well-known place; a path such as /dav/ is
    // asked as it is.
    if (start.path().isEmpty() || start.path() == QStringLiteral("/"))
        start = start.resolved(QUrl(calendars ? QStringLiteral("/.well-known/caldav") : QStringLiteral("/.well-known/carddav")));
    std::variant<QUrl, DavError> principal =
        propertyHref(QStringLiteral("finding the account"), start, "current-user-principal", DavNamespace);
    // Within what is left of the exchange's time: a server that let the
    // first request run out of it fails the second at once.
    if (std::holds_alternative<DavError>(principal) && start != m_account.address)
        principal = propertyHref(QStringLiteral("finding the account"), m_account.address, "current-user-principal",
                                 DavNamespace);
    if (const DavError *failed = std::get_if<DavError>(&principal))
        return *failed;
    const QByteArray homeNamespace = calendars ? CalDavNamespace : CardDavNamespace;
    const std::variant<QUrl, DavError> home =
        propertyHref(QStringLiteral("finding the home set"), std::get<QUrl>(principal),
                     calendars ? "calendar-home-set" : "addressbook-home-set", homeNamespace);
    if (const DavError *failed = std::get_if<DavError>(&home))
        return *failed;

    const QString step = calendars ? QStringLiteral("listing the calendars") : QStringLiteral("listing the address books");
    // Depth 1 brings the home set itself and what lies directly in it, nothing deeper; the type
    // check below drops what is not of the kind asked for.
    const std::variant<DavAnswer, DavError> answered =
        multistatus(step, "PROPFIND", std::get<QUrl>(home), CollectionsBody, 1);
    if (const DavError *failed = std::get_if<DavError>(&answered))
        return *failed;
    const DavAnswer &answer = std::get<DavAnswer>(answered);
    const QString kind = qualifiedName(homeNamespace, calendars ? "calendar" : "addressbook");
    QList<DavCollection> found;
    for (const DavResource &resource : answer.resources) {
        const DavProperty *type = resource.property(qualifiedName(DavNamespace, "resourcetype"));
        if (!type || !type->children.contains(kind))
            continue;
        DavCollection collection;
        collection.url = answer.url.resolved(QUrl(resource.href));
        // One on another server could not be fetched with this account.
        collection.elsewhere = !DavTransport::sameOrigin(collection.url, m_account.address);
        const DavProperty *name = resource.property(qualifiedName(DavNamespace, "displayname"));
        collection.name = name ? name->text.trimmed() : QString();
        // Without a display name the last folder of the path serves: /cal/work/ splits into "",
        // cal, work and "", and the second from the end is work.
        if (collection.name.isEmpty())
            collection.name = collection.url.path().section(u'/', -2, -2);
        found.append(collection);
    }
    return found;
}

// Objects reach `take` while the answer is still coming, so an error returned at the end does not
// undo those already handed over. A resource without the data property is passed by, and an empty
// collection ends without error and without a call.
std::optional<DavError> DavClient::objects(const DavCollection &collection,
                                           const std::function<void(const QByteArray &)> &take)
{
    const bool calendars = m_account.kind == DavAccount::Kind::Calendars;
    const QString step = QStringLiteral("fetching \"%1\"").arg(collection.name);
    const QString data = calendars ? qualifiedName(CalDavNamespace, "calendar-data")
                                   : qualifiedName(CardDavNamespace, "address-data");
    const std::variant<DavAnswer, DavError> answered =
        multistatus(step, "REPORT", collection.url, calendars ? CalendarQuery : AddressQuery, 1,
                    [&](DavResource &&resource) {
                        if (const DavProperty *object = resource.property(data))
                            take(object->text.toUtf8());
                    });
    if (const DavError *failed = std::get_if<DavError>(&answered))
        return *failed;
    return std::nullopt;
}
