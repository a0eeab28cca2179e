#include "exchange/calendars/DavStop.h"
#include "exchange/publish/PublishTask.h"
#include "support/GzipBomb.h"
#include "support/HeapPeak.h"
#include "support/HostileDavAccount.h"
#include "support/HostileHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {


// An answer of one response about `href`, its own status `status` (none for
// none) and its resource type found where `found`.
QByteArray answerAbout(const QByteArray &href, const QByteArray &status, bool found)
{
    const QByteArray propstat = "<d:propstat><d:prop><d:resourcetype><d:collection/></d:resourcetype></d:prop>"
                                "<d:status>HTTP/1.1 " +
                                QByteArray(found ? "200 OK" : "404 Not Found") + "</d:status></d:propstat>";
    return "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>" + href + "</d:href>" +
           (status.isEmpty() ? propstat : "<d:status>HTTP/1.1 " + status + "</d:status>") +
           "</d:response></d:multistatus>";
}

const QByteArray ValidAnswer = answerAbout("/dav/", {}, true);
// What an answer says it is: the start of a Multi-Status whose href never ends.
const QByteArray EndlessAnswer = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>";

// The account check is an exchange like any other: bounded in size as the
// answer arrives (unpacked), in time as a whole and in what a Multi-Status
// may be, and only a WebDAV answer about a resource makes a valid account.
// None is ever called valid: a million elements nested are refused at the
// thirty-third.
TEST(HostilePublishServer, TheAccountCheckEndsWithinItsBoundsAndWantsAWebDavAnswer)
{
    HostileHttpServer other(QHostAddress(QStringLiteral("127.0.0.2")));
    const struct
    {
        const char *name;
        HostileHttpServer::Answer answer;
        PublishTask::AccountState state;
        const char *told;
        int limitMilliseconds = 20000;
    } cases[] = {
        {"a WebDAV answer", {207, ValidAnswer}, PublishTask::AccountState::Valid, ""},
        {"a WebDAV answer naming the address in full, escaped, without its slash",
         {207, answerAbout("http://127.0.0.1:PORT/%64av", {}, true)}, PublishTask::AccountState::Valid, ""},
        {"a 404 inside a 207", {207, answerAbout("/dav/", "404 Not Found", false)}, PublishTask::AccountState::Failed,
         "does not tell of a folder"},
        {"a resource type not found", {207, answerAbout("/dav/", {}, false)}, PublishTask::AccountState::Failed,
         "does not tell of a folder"},
        {"an answer about another address", {207, answerAbout("/other/", {}, true)}, PublishTask::AccountState::Failed,
         "does not tell of a folder"},
        {"an answer about the address on another server", {207, answerAbout("http://127.0.0.2/dav/", {}, true)},
         PublishTask::AccountState::Failed, "does not tell of a folder"},
        {"a 207 that is no WebDAV answer", {207, "<html>hello</html>"}, PublishTask::AccountState::Failed, "no WebDAV answer"},
        {"a 207 without a body", {207, ""}, PublishTask::AccountState::Failed, "no WebDAV answer"},
        {"a Multi-Status about nothing", {207, "<multistatus xmlns=\"DAV:\"/>"}, PublishTask::AccountState::Failed,
         "no WebDAV answer"},
        {"an endless chunked answer", {207, EndlessAnswer, {}, HostileHttpServer::Body::EndlessChunked},
         PublishTask::AccountState::Failed, "larger than 64 MiB|no answer within 20 s"},
        {"an answer declaring 1 GiB", {207, EndlessAnswer, {}, HostileHttpServer::Body::DeclaredGiB},
         PublishTask::AccountState::Failed, "larger than 64 MiB"},
        {"a gzip bomb", {207, gzipBomb(EndlessAnswer, qint64(80) << 20), {{"Content-Encoding", "gzip"}}},
         PublishTask::AccountState::Failed, "larger than 64 MiB"},
        {"an answer dripping a byte at a time", {207, EndlessAnswer, {}, HostileHttpServer::Body::Drip},
         PublishTask::AccountState::Failed, "no answer within 1.5 s", 1500},
        {"a million elements nested",
         {207, "<d:multistatus xmlns:d=\"DAV:\">" + QByteArrayLiteral("<d:response>").repeated(1000000)},
         PublishTask::AccountState::Failed, "more than 32 deep"},
        {"a million hrefs",
         {207, "<d:multistatus xmlns:d=\"DAV:\">" +
                   QByteArrayLiteral("<d:response><d:href>/a/</d:href></d:response>").repeated(1000000) +
                   "</d:multistatus>"},
         PublishTask::AccountState::Failed, "too large"},
        {"a redirect to another host", {302, {}, {{"Location", other.url(QStringLiteral("/dav/")).toEncoded()}}},
         PublishTask::AccountState::Failed, "127.0.0.2"},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        HostileHttpServer server(QHostAddress(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(server.isListening());
        HostileHttpServer::Answer answer = example.answer;
        answer.body.replace("PORT", QByteArray::number(server.url().port()));
        server.answer(QStringLiteral("/dav/"), answer);
        HeapPeak heap;
        const PublishTask::AccountCheck check =
            PublishTask::checkAccount(hostileDavAccount(server, example.limitMilliseconds), QStringLiteral("pw"));
        EXPECT_EQ(check.state, example.state) << check.detail.toStdString();
        const QStringList told = QString::fromLatin1(example.told).split(u'|');
        EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [&](const QString &one) { return check.detail.contains(one); }))
            << check.detail.toStdString();
        EXPECT_LT(heap.growth(), size_t(512) << 20);
    }
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST(HostilePublishServer, CancelEndsTheAccountCheckWithinASecond)
{
    HostileHttpServer server(QHostAddress(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(server.isListening());
    server.answer(QStringLiteral("/dav/"), {207, {}, {}, HostileHttpServer::Body::Drip});
    DavStop stop;
    QElapsedTimer took;
    QTimer::singleShot(300, &stop, [&] {
        took.start();
        stop.stop();
    });
    constexpr int Limit = 60000;
    const PublishTask::AccountCheck check = PublishTask::checkAccount(hostileDavAccount(server, Limit), QStringLiteral("pw"), &stop);
    EXPECT_EQ(check.state, PublishTask::AccountState::Stopped);
    ASSERT_TRUE(took.isValid());
    // Far short of the exchange's own limit, which a Cancel not heard (a
    // pipe held open) would wait for.
    EXPECT_LT(took.elapsed(), Limit / 2);
}

// An endless answer to making a folder or to a file's upload is a failure
// named for its folder or file, not memory.
TEST(HostilePublishServer, EndlessAnswersToFoldersAndFilesAreBounded)
{
    QTemporaryDir folder;
    QFile index(folder.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("<html></html>");
    index.close();
    for (const char *endless : {"/dav/site/", "/dav/site/index.html"}) {
        SCOPED_TRACE(endless);
        HostileHttpServer server(QHostAddress(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(server.isListening());
        server.answer(QStringLiteral("/dav/site/"), {201});
        server.answer(QStringLiteral("/dav/site/index.html"), {201});
        server.answer(QLatin1String(endless), {201, {}, {}, HostileHttpServer::Body::EndlessChunked});
        PublishJob job;
        job.account = hostileDavAccount(server, 10000);
        job.destination = QStringLiteral("site");
        job.indexPath = index.fileName();
        job.files = {QStringLiteral("index.html")};
        HeapPeak heap;
        const PublishTask::Result result = PublishTask(job).run();
        EXPECT_FALSE(result.succeeded());
        ASSERT_EQ(result.failures.size(), 1);
        // Counted to its bound, or stopped by the time limit when the
        // connection hands it over more slowly than it is sent.
        const QString failure = result.failures.first();
        EXPECT_TRUE(failure.contains(QStringLiteral("larger than 1 MiB")) || failure.contains(QStringLiteral("no answer within 10 s")))
            << failure.toStdString();
        EXPECT_TRUE(failure.contains(QLatin1String(endless).endsWith(u'/') ? QStringLiteral("folder") : QStringLiteral("index.html")));
        EXPECT_LT(heap.growth(), size_t(512) << 20);
    }
}

} // namespace
