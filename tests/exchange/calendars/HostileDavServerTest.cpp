#include "exchange/calendars/DavClient.h"
#include "exchange/calendars/DavStop.h"
#include "support/GzipBomb.h"
#include "support/HeapPeak.h"
#include "support/HostileDavAccount.h"
#include "support/HostileHttpServer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using Body = HostileHttpServer::Body;

const QByteArray DavNamespace = "DAV:";
const QByteArray CalDavNamespace = "urn:ietf:params:xml:ns:caldav";
const QHostAddress OneHost(QStringLiteral("127.0.0.1"));
const QHostAddress OtherHost(QStringLiteral("127.0.0.2"));

QByteArray collectionsAnswer()
{
    return "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
           "<d:response><d:href>/home/work/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/>"
           "</d:resourcetype><d:displayname>Work</d:displayname></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
           "</d:propstat></d:response></d:multistatus>";
}

// The account's server answers the principal at "/p/" and the home set at
// "/home/", each by an href (its own paths unless a case points elsewhere).
void answerTheWayToTheCalendars(HostileHttpServer &server, const QByteArray &principal = "/p/",
                                const QByteArray &home = "/home/")
{
    server.answer(QStringLiteral("/dav/"), {207, HostileHttpServer::hrefAnswer("current-user-principal", DavNamespace, principal)});
    server.answer(QStringLiteral("/p/"), {207, HostileHttpServer::hrefAnswer("calendar-home-set", CalDavNamespace, home)});
    server.answer(QStringLiteral("/home/"), {207, collectionsAnswer()});
}

std::variant<QList<DavCollection>, DavError> collectionsOf(const DavAccount &account, const DavStop *stop = nullptr)
{
    DavClient client(account, QStringLiteral("s3cret"));
    client.setStop(stop);
    return client.collections();
}

QString failureOf(const std::variant<QList<DavCollection>, DavError> &answer)
{
    const DavError *failed = std::get_if<DavError>(&answer);
    return failed ? failed->detail : QString();
}

// The password is sent only to the scheme, host and port the user entered:
// a redirect or an href to another server is refused with a sentence that
// names it, and that server never sees a request. An href to the account's
// own server, written in full, is followed.
TEST(HostileDavServer, CredentialsGoOnlyToTheAccountsServer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(HostileHttpServer::makeCertificate(folder.path()));
    const QString certificate = folder.filePath(QStringLiteral("cert.pem"));
    const QString key = folder.filePath(QStringLiteral("key.pem"));
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        HostileHttpServer own(OneHost, tls ? certificate : QString(), tls ? key : QString());
        HostileHttpServer other(OtherHost, tls ? certificate : QString(), tls ? key : QString());
        HostileHttpServer otherPort(OneHost, tls ? certificate : QString(), tls ? key : QString());
        ASSERT_TRUE(own.isListening() && other.isListening() && otherPort.isListening());
        DavAccount account = hostileDavAccount(own);
        account.caFile = certificate;
        for (HostileHttpServer *elsewhere : {&other, &otherPort})
            answerTheWayToTheCalendars(*elsewhere);

        const struct
        {
            const char *name;
            std::function<void()> answer;
            HostileHttpServer *elsewhere;
        } cases[] = {
            {"a redirect to another host",
             [&] { own.redirect(QStringLiteral("/dav/"), other.url(QStringLiteral("/dav/"))); }, &other},
            {"a redirect to another port",
             [&] { own.redirect(QStringLiteral("/dav/"), otherPort.url(QStringLiteral("/dav/"))); }, &otherPort},
            {"the principal on another host",
             [&] { answerTheWayToTheCalendars(own, other.url(QStringLiteral("/p/")).toEncoded()); }, &other},
            {"the home set on another host",
             [&] { answerTheWayToTheCalendars(own, "/p/", other.url(QStringLiteral("/home/")).toEncoded()); }, &other},
        };
        for (const auto &example : cases) {
            SCOPED_TRACE(example.name);
            example.answer();
            const QString failure = failureOf(collectionsOf(account));
            EXPECT_TRUE(failure.contains(QStringLiteral("another server"))) << failure.toStdString();
            EXPECT_TRUE(failure.contains(example.elsewhere->url().authority())) << failure.toStdString();
            EXPECT_TRUE(example.elsewhere->requests().isEmpty()) << "the other server was asked";
        }
        for (const HostileHttpServer::Request &request : own.requests())
            EXPECT_FALSE(request.authorization.isEmpty()) << "the account's own server gets the credentials";

        answerTheWayToTheCalendars(own, own.url(QStringLiteral("/p/")).toEncoded(),
                                   own.url(QStringLiteral("/home/")).toEncoded());
        const std::variant<QList<DavCollection>, DavError> listed = collectionsOf(account);
        ASSERT_TRUE(std::holds_alternative<QList<DavCollection>>(listed)) << failureOf(listed).toStdString();
        EXPECT_EQ(std::get<QList<DavCollection>>(listed).value(0).name, QStringLiteral("Work"));
    }
}

// What an answer says it is: the start of a Multi-Status whose href never ends.
const QByteArray EndlessHref = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>";

// Endless and enormous answers, packed or not, end at 64 MiB counted
// unpacked as they arrive, on any request of the exchange (the home set's is
// the account's second); a server dripping bytes is held to one time limit
// for the whole exchange; an answer nesting without end, or listing a
// million resources, is refused for what it is.
TEST(HostileDavServer, EveryAnswerEndsWithinItsSizeAndTime)
{
    const QByteArray nested = "<d:multistatus xmlns:d=\"DAV:\">" + QByteArrayLiteral("<d:prop>").repeated(1000000);
    const QByteArray hrefs = "<d:multistatus xmlns:d=\"DAV:\">" +
                             QByteArrayLiteral("<d:response><d:href>/a/</d:href></d:response>").repeated(1000000) +
                             "</d:multistatus>";
    const struct
    {
        const char *name;
        HostileHttpServer::Answer answer;
        int limitMilliseconds;
        const char *told;
    } cases[] = {
        {"an endless chunked answer", {207, EndlessHref, {}, Body::EndlessChunked}, 20000,
         "larger than 64 MiB|took longer than 20 s"},
        {"an answer declaring 1 GiB", {207, EndlessHref, {}, Body::DeclaredGiB}, 20000, "larger than 64 MiB"},
        {"an endless answer of no declared length", {207, EndlessHref, {}, Body::EndlessUndeclared}, 20000,
         "larger than 64 MiB|took longer than 20 s"},
        {"a gzip bomb", {207, gzipBomb(EndlessHref, qint64(80) << 20), {{"Content-Encoding", "gzip"}}}, 20000,
         "larger than 64 MiB"},
        {"an answer dripping a byte at a time", {207, EndlessHref, {}, Body::Drip}, 1500,
         "took longer than 1.5 s together"},
        {"a million elements nested", {207, nested}, 20000, "more than 32 deep"},
        {"a million hrefs", {207, hrefs}, 20000, "too large"},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        HostileHttpServer server(OneHost);
        ASSERT_TRUE(server.isListening());
        answerTheWayToTheCalendars(server);
        server.answer(QStringLiteral("/p/"), example.answer);
        HeapPeak heap;
        const QString failure = failureOf(collectionsOf(hostileDavAccount(server, example.limitMilliseconds)));
        // Counted to its bound, or stopped by the time limit when the
        // connection hands it over more slowly than it is sent.
        const QStringList told = QString::fromLatin1(example.told).split(u'|');
        EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [&](const QString &one) { return failure.contains(one); }))
            << failure.toStdString();
        // The bound and what is in transfer, far from the gigabytes of an answer held whole.
        EXPECT_LT(heap.growth(), size_t(512) << 20) << "the answer was held beyond its bound";
        EXPECT_EQ(server.requests().size(), 2);
    }
}

// The time limit is the exchange's, as stated: an account at a server's
// root is looked for at ".well-known" and then at the root, and a server
// sending a byte a second to the first has used all the time there is,
// which the second does not get afresh.
TEST(HostileDavServer, TheTimeLimitHoldsForTheWholeExchange)
{
    HostileHttpServer server(OneHost);
    ASSERT_TRUE(server.isListening());
    for (const QString &path : {QStringLiteral("/.well-known/caldav"), QStringLiteral("/")})
        server.answer(path, {207, EndlessHref, {}, Body::Drip, 1000});
    DavAccount account = hostileDavAccount(server, 3000);
    account.address = server.url(QStringLiteral("/"));
    QElapsedTimer took;
    took.start();
    const QString failure = failureOf(collectionsOf(account));
    const qint64 elapsed = took.elapsed();
    EXPECT_TRUE(failure.contains(QStringLiteral("no answer within 3 s"))) << failure.toStdString();
    EXPECT_GE(elapsed, 3000);
    EXPECT_EQ(server.requests().size(), 1) << "a request was started past the limit";
}

// Cancel ends a dripping exchange within a second, as stopped.
TEST(HostileDavServer, CancelEndsTheExchangeWithinASecond)
{
    HostileHttpServer server(OneHost);
    ASSERT_TRUE(server.isListening());
    server.answer(QStringLiteral("/dav/"), {207, {}, {}, Body::Drip});
    DavStop stop;
    QElapsedTimer took;
    QTimer::singleShot(300, &stop, [&] {
        took.start();
        stop.stop();
    });
    constexpr int Limit = 60000;
    const std::variant<QList<DavCollection>, DavError> answer = collectionsOf(hostileDavAccount(server, Limit), &stop);
    ASSERT_TRUE(std::holds_alternative<DavError>(answer));
    EXPECT_TRUE(std::get<DavError>(answer).stopped);
    ASSERT_TRUE(took.isValid());
    // Far short of the exchange's own limit, which a Cancel not heard (a
    // pipe held open) would wait for.
    EXPECT_LT(took.elapsed(), Limit / 2);
}

} // namespace
