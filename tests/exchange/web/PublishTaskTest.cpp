/*
 * Publishes a small export to servers run by the test and checks what arrives, what is refused
 * before any request, and how a run reports its end. The fixture starts a WebDAV server and makes
 * the export; a test then takes a job from it, changes one part, such as the destination, the
 * files or the password, and runs a task on it. Callbacks set before run() record requests and
 * progress on the client's side, and the server's own files and request list are the second
 * witness. The tests of address parsing and of a silent server do without the fixture.
 */
#include "WebExportFixture.h"

#include "exchange/publish/PublishDestination.h"
#include "exchange/publish/PublishTask.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/QStringPrinting.h"
#include "support/WebDavServer.h"

#include <QElapsedTimer>

namespace {

// As the other alerts' texts are: a capital first and a full stop last.
bool isShownSentence(const QString &text)
{
    // The test for empty comes first because front() needs a character. Failures about a single
    // folder or file, such as "uploading “f04.html”", begin in lower case and are not held to
    // this.
    return !text.isEmpty() && text.front().isUpper() && text.endsWith(u'.');
}

// A three-page export of 2008 in "site/", and a server to publish it to.
class PublishTaskTest : public WebExportFixture
{
protected:
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failure here is recorded
    // and the test body still runs.
    PublishTaskTest()
    {
        EXPECT_TRUE(server.isRunning()) << server.errors().toStdString();
        EXPECT_EQ(exportWith(settingsFor(WebExportSettings::PageRange, 0, 2)), WebExportController::Outcome::Finished);
    }

    // A job that should succeed as it stands: the server's own certificate as the trusted one, the
    // right password, and the files the export reported, named relative to the index page's
    // folder. Tests copy it and spoil one part.
    PublishJob job(const QString &destination = QStringLiteral("Calendar/2008")) const
    {
        PublishJob made;
        made.account.address = QUrl(server.address());
        made.account.user = QString::fromLatin1(WebDavServer::User);
        made.account.caFile = server.certificate();
        made.password = QString::fromLatin1(WebDavServer::Password);
        made.destination = destination;
        made.indexPath = site(QStringLiteral("index.html"));
        made.files = exportHub->webExportController().createdFilesArray();
        return made;
    }

    // The job's files, each with `count` bytes of its own.
    PublishJob jobOfFiles(int count, qint64 bytes)
    {
        // Account, destination and index path stay those of job(); only the list of files is
        // replaced.
        PublishJob made = job();
        made.files.clear();
        for (int i = 0; i < count; ++i) {
            // Padded to two digits, f00 to f09 for ten files, so that sorting by name keeps the
            // order of the list.
            const QString name = QStringLiteral("f%1.html").arg(i, 2, 10, QChar(u'0'));
            // File 0 is filled with 'a', file 1 with 'b' and so on, so no two of the files have
            // the same content.
            writeFile(QStringLiteral("site/") + name, QByteArray(bytes, char('a' + i)));
            made.files << name;
        }
        return made;
    }

    // The server notes a request as method, space and path. The space is part of the filter so
    // that the method is matched as a whole word.
    QStringList requests(const QByteArray &method) const { return server.requests().filter(QString::fromLatin1(method + ' ')); }

    WebDavServer server;
};

TEST_F(PublishTaskTest, TheServerHoldsExactlyTheExportAndPublishingAgainReplacesIt)
{
    // The callbacks have to be set between making the task and run(), which returns only when the
    // publishing is over.
    PublishTask task(job());
    QStringList asked;
    task.onRequest = [&asked](const QByteArray &method, const QUrl &url) { asked << method + u' ' + url.path(); };
    std::vector<PublishTask::Progress> progress;
    task.onProgress = [&progress](const PublishTask::Progress &step) { progress.push_back(step); };
    const PublishTask::Result result = task.run();
    ASSERT_TRUE(result.succeeded()) << result.failures.join(u'\n').toStdString();

    const QStringList created = createdSorted();
    QStringList expected;
    for (const QString &file : created)
        expected << QStringLiteral("Calendar/2008/") + file;
    EXPECT_EQ(server.files(), expected);
    for (const QString &file : created)
        EXPECT_EQ(readFile(server.root() + QStringLiteral("/Calendar/2008/") + file), readFile(site(file))) << file.toStdString();
    // The folders first, each after its parent, the pictures' folder among them.
    EXPECT_EQ(asked.mid(0, 3), (QStringList{QStringLiteral("MKCOL /Calendar/"), QStringLiteral("MKCOL /Calendar/2008/"),
                                            QStringLiteral("MKCOL /Calendar/2008/index_images/")}));
    // Files and bytes counted up to the whole.
    ASSERT_FALSE(progress.empty());
    // Only the last step is compared: by then each created file must be counted, and the bytes
    // must have reached the total.
    EXPECT_EQ(progress.back().filesDone, created.size());
    EXPECT_EQ(progress.back().bytesDone, progress.back().bytesTotal);
    EXPECT_GT(progress.back().bytesTotal, 0);

    // Only the index page changes, but the whole job is published again.
    writeFile(QStringLiteral("site/index.html"), "<!DOCTYPE html>\n<title>changed</title>\n");
    // This run meets folders and files that already exist on the server. Neither may count as a
    // failure, and the unchanged list of files shows that nothing was added beside the old ones.
    PublishTask again(job());
    EXPECT_TRUE(again.run().succeeded());
    EXPECT_EQ(server.files(), expected);
    EXPECT_EQ(readFile(server.root() + QStringLiteral("/Calendar/2008/index.html")), readFile(site(QStringLiteral("index.html"))));
}

// The options sheet and the alerts show a refusal as it is.
TEST(PublishDestination, AddressesAndFoldersAreRefusedInSentences)
{
    // The last column is a piece of text the refusal must contain, so that the user learns which
    // part of the input was wrong.
    const struct
    {
        const char *address;
        const char *folder;
        const char *names;
    } refused[] = {
        {"", "Calendar", "no server address"},
        {"https://", "Calendar", "https://"},
        {"https://alice:pw@dav.example.org/", "Calendar", "user name"},
        {"https://dav.example.org/?a=1", "Calendar", "query"},
        {"https://dav.example.org/", "", "no destination folder"},
        {"https://dav.example.org/", "/abs", "“/abs”"},
        {"https://dav.example.org/", "a/../b", "“..” leads out"},
        {"https://dav.example.org/", "a//b", "empty folder or file name"},
    };
    for (const auto &each : refused) {
        SCOPED_TRACE(each.address + std::string(" ") + each.folder);
        // The result holds either a destination or, as a QString, the reason for refusing. A null
        // pointer from get_if therefore means that the input was accepted.
        const auto made = PublishDestination::make(QString::fromUtf8(each.address), QString::fromUtf8(each.folder));
        const QString *why = std::get_if<QString>(&made);
        ASSERT_NE(why, nullptr);
        EXPECT_TRUE(isShownSentence(*why)) << why->toStdString();
        // Case is ignored because the expected piece may open the sentence: "no server address"
        // would then begin with a capital.
        EXPECT_TRUE(why->contains(QString::fromUtf8(each.names), Qt::CaseInsensitive)) << why->toStdString();
    }
}

TEST_F(PublishTaskTest, DestinationsAndFilesLeadingOutAreRefusedBeforeAnyRequest)
{
    struct Case
    {
        QString destination;
        QString file;
    };
    // The first twelve spoil the destination, the last three leave it good and spoil one file. The
    // percent-encoded forms matter because a server decodes a path: "%2e%2e" sent as it is would
    // become "..".
    const Case cases[] = {
        {QStringLiteral(".."), {}},
        {QStringLiteral("a/../b"), {}},
        {QStringLiteral("%2e%2e"), {}},
        {QStringLiteral("..%2F"), {}},
        {QStringLiteral("a/%2E%2e/b"), {}},
        {QStringLiteral("/abs"), {}},
        {QStringLiteral("\\"), {}},
        {QStringLiteral("a\\..\\b"), {}},
        {QString(), {}},
        {QStringLiteral("a//b"), {}},
        {QStringLiteral("a/."), {}},
        {QStringLiteral("line\nbreak"), {}},
        {QStringLiteral("Calendar"), QStringLiteral("../outside.html")},
        {QStringLiteral("Calendar"), QStringLiteral("index_images/..%2F..%2Foutside.png")},
        {QStringLiteral("Calendar"), QStringLiteral("/etc/passwd")},
    };
    for (const Case &refused : cases) {
        SCOPED_TRACE(refused.destination.toStdString() + " " + refused.file.toStdString());
        PublishJob asked = job(refused.destination);
        // The bad file goes after the export's good ones. Since no request may be sent at all, the
        // whole list has to be checked before the first folder is made.
        if (!refused.file.isEmpty())
            asked.files << refused.file;
        PublishTask task(asked);
        int requestsSent = 0;
        task.onRequest = [&requestsSent](const QByteArray &, const QUrl &) { ++requestsSent; };
        const PublishTask::Result result = task.run();
        // Refused is the end of a run that never started an exchange; a run that breaks off on the
        // way ends as Failed.
        EXPECT_EQ(result.stop, PublishTask::Stop::Refused);
        EXPECT_EQ(result.uploaded, 0);
        ASSERT_EQ(result.failures.size(), 1);
        EXPECT_TRUE(isShownSentence(result.failures.first())) << result.failures.first().toStdString();
        EXPECT_EQ(requestsSent, 0);
    }
    // Asked once after all cases: the server must agree with the callbacks that nothing was sent.
    EXPECT_EQ(server.requests(), QStringList());
    EXPECT_EQ(server.files(), QStringList());
}

TEST_F(PublishTaskTest, AWrongPasswordIsNoAccountAndUploadsNothingAndIsNeverLogged)
{
    // Made before the first exchange, so that it covers the right password as well as the wrong
    // one.
    LogCapture log;
    DavAccount account = job().account;
    // The right password is tried first. That shows the address and certificate to be good, so the
    // refusal that follows can only come from the password.
    EXPECT_EQ(PublishTask::checkAccount(account, QString::fromLatin1(WebDavServer::Password)).state,
              PublishTask::AccountState::Valid);
    const QString wrong = QStringLiteral("wrong-Pw-71");
    EXPECT_EQ(PublishTask::checkAccount(account, wrong).state, PublishTask::AccountState::NoAccount);

    PublishJob asked = job();
    asked.password = wrong;
    // Run without heeding the failed check: the run has to notice the refusal by itself and stop
    // before any upload.
    const PublishTask::Result result = PublishTask(asked).run();
    EXPECT_EQ(result.stop, PublishTask::Stop::Authentication);
    EXPECT_EQ(result.uploaded, 0);
    EXPECT_EQ(server.files(), QStringList());
    EXPECT_EQ(requests("PUT"), QStringList());
    EXPECT_EQ(log.linesContaining(wrong), QStringList());
    EXPECT_EQ(log.linesContaining(QString::fromLatin1(WebDavServer::Password)), QStringList());
}

TEST_F(PublishTaskTest, AnUntrustedCertificateAndPlainHttpAreRefused)
{
    DavAccount account = job().account;
    // Without this file nothing vouches for the test server's certificate, so the connection fails
    // before the password can matter.
    account.caFile.clear();
    const PublishTask::AccountCheck untrusted = PublishTask::checkAccount(account, QString::fromLatin1(WebDavServer::Password));
    EXPECT_EQ(untrusted.state, PublishTask::AccountState::Failed);
    EXPECT_TRUE(untrusted.detail.contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << untrusted.detail.toStdString();

    PublishJob asked = job();
    asked.account.caFile.clear();
    const PublishTask::Result result = PublishTask(asked).run();
    // Failed and not Refused: the address is a good one, and the trouble shows only when the
    // connection is made.
    EXPECT_EQ(result.stop, PublishTask::Stop::Failed);
    EXPECT_EQ(server.files(), QStringList());

    // Refused before any name lookup, even with the test switch, which
    // covers only this machine.
    for (const bool testSwitch : {false, true}) {
        // Names under ".invalid" never resolve, so an attempted lookup would end in an error about
        // the host and not in the text about https expected below.
        account.address = QUrl(QStringLiteral("http://calendar.example.invalid/dav/"));
        account.plainHttpOnLoopback = testSwitch;
        QElapsedTimer timer;
        timer.start();
        const PublishTask::AccountCheck plain = PublishTask::checkAccount(account, QStringLiteral("pw"));
        EXPECT_EQ(plain.state, PublishTask::AccountState::Failed);
        EXPECT_TRUE(plain.detail.contains(QStringLiteral("https"))) << plain.detail.toStdString();
        // Takes over the plain address and the switch; password, destination and files stay as
        // they were.
        asked.account = account;
        int requestsSent = 0;
        PublishTask task(asked);
        task.onRequest = [&requestsSent](const QByteArray &, const QUrl &) { ++requestsSent; };
        EXPECT_EQ(task.run().stop, PublishTask::Stop::Refused);
        EXPECT_EQ(requestsSent, 0);
    }
}

TEST_F(PublishTaskTest, ARedirectToPlainHttpIsAFailureNamingTheFolder)
{
    const PublishTask::Result result = PublishTask(job(QStringLiteral("moved/site"))).run();
    EXPECT_EQ(result.stop, PublishTask::Stop::Failed);
    EXPECT_EQ(result.uploaded, 0);
    // One failure although the job needs several folders: the run ends at the first one it cannot
    // make, "/moved/", and does not try those inside it.
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_TRUE(result.failures.first().contains(QStringLiteral("making the folder “/moved/”"))) << result.failures.first().toStdString();
    EXPECT_TRUE(result.failures.first().contains(QStringLiteral("http://"))) << result.failures.first().toStdString();
    EXPECT_EQ(requests("PUT"), QStringList());
}

TEST_F(PublishTaskTest, CancelStartsNoFurtherUploadAndFinishes)
{
    // Ten files are more than may be on their way at once, so some are still waiting when the
    // cancel comes.
    PublishTask task(jobOfFiles(10, 256 * 1024));
    QStringList started;
    bool cancelled = false;
    QStringList startedAfterCancel;
    // Folders are requested through the same callback, so only PUT is counted. The flag sorts each
    // upload by whether it began before or after the cancel.
    task.onRequest = [&](const QByteArray &method, const QUrl &url) {
        if (method == "PUT")
            (cancelled ? startedAfterCancel : started) << url.path();
    };
    task.onProgress = [&](const PublishTask::Progress &progress) {
        // The flag keeps cancel() to a single call, even if another step also reports two files
        // done. The call comes from inside run(), through the callback.
        if (progress.filesDone == 2 && !cancelled) {
            cancelled = true;
            task.cancel();
        }
    };
    const PublishTask::Result result = task.run();
    EXPECT_EQ(result.stop, PublishTask::Stop::Cancelled);
    // Not exactly two: uploads already on their way at the cancel may still arrive.
    EXPECT_GE(result.uploaded, 2);
    EXPECT_LT(result.uploaded, 10);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(startedAfterCancel, QStringList());
    // Two finished uploads have freed two places, so no more than two beyond the limit can have
    // begun: with four at once, at most six of the ten.
    EXPECT_LE(started.size(), 2 + PublishTask::MostInFlight);
    // Stopped first, so that the list of requests can no longer grow while it is compared.
    server.stop();
    // mid(4) drops "PUT " and leaves the path. Each upload the server saw must have been announced
    // through onRequest before the cancel.
    for (const QString &put : requests("PUT"))
        EXPECT_TRUE(started.contains(put.mid(4))) << put.toStdString();
}

TEST_F(PublishTaskTest, AMissingFileAndALinkLeadingOutAreListedAndTheRestUploaded)
{
    PublishJob asked = jobOfFiles(3, 100);
    // Written beside "site/", not in it. The link made next lies inside the folder, so its name
    // looks harmless and only its target leads out.
    writeFile(QStringLiteral("outside.html"), "private");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside.html")), site(QStringLiteral("link.html"))));
    asked.files << QStringLiteral("link.html") << QStringLiteral("missing.html");
    const PublishTask::Result result = PublishTask(asked).run();
    // Finished means that the run went through its whole list, not that each file arrived: three
    // of five did, and the other two are in the failures.
    EXPECT_EQ(result.stop, PublishTask::Stop::Finished);
    EXPECT_EQ(result.uploaded, 3);
    EXPECT_EQ(result.total, 5);
    ASSERT_EQ(result.failures.size(), 2);
    // Failures are looked up by name, so the test does not depend on their order.
    EXPECT_TRUE(result.failures.filter(QStringLiteral("link.html")).first().contains(QStringLiteral("outside")));
    EXPECT_TRUE(result.failures.filter(QStringLiteral("missing.html")).first().contains(QStringLiteral("missing")));
    EXPECT_EQ(server.files(), (QStringList{QStringLiteral("Calendar/2008/f00.html"), QStringLiteral("Calendar/2008/f01.html"),
                                           QStringLiteral("Calendar/2008/f02.html")}));
}

TEST_F(PublishTaskTest, AFileTheServerRefusesIsNamedAndTheOthersGoOn)
{
    PublishJob asked = jobOfFiles(10, 1000);
    // A folder where the file would go: the server cannot replace it.
    ASSERT_TRUE(QDir(server.root()).mkpath(QStringLiteral("Calendar/2008/f04.html")));
    // The fifth of ten files fails, so nine uploads can only be reached if the run goes on past
    // it.
    const PublishTask::Result result = PublishTask(asked).run();
    EXPECT_EQ(result.stop, PublishTask::Stop::Finished);
    EXPECT_EQ(result.uploaded, 9);
    EXPECT_FALSE(result.succeeded());
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_TRUE(result.failures.first().startsWith(QStringLiteral("uploading “f04.html”"))) << result.failures.first().toStdString();
}

TEST(PublishTaskStallTest, AServerThatNeverAnswersTimesOutAtTheLimit)
{
    LocalHttpServer silent;
    ASSERT_TRUE(silent.isListening());
    // Takes the request to make the folder and then never answers it.
    silent.answer(QStringLiteral("/site/"), {200, {}, {}, true, true});
    QTemporaryDir folder;
    PublishJob job;
    job.account.address = silent.url(QStringLiteral("/"));
    job.account.plainHttpOnLoopback = true;
    job.account.timeoutMilliseconds = 1000;
    job.destination = QStringLiteral("site");
    // No index page is written here: the run ends at the folder, before any file is needed, and so
    // the timeout is the only failure.
    job.indexPath = folder.filePath(QStringLiteral("index.html"));
    job.files = {QStringLiteral("index.html")};
    const PublishTask::Result result = PublishTask(job).run();
    EXPECT_EQ(result.stop, PublishTask::Stop::Failed);
    ASSERT_EQ(result.failures.size(), 1);
    // The limit is set as 1000 ms and shown to the user in seconds.
    EXPECT_TRUE(result.failures.first().contains(QStringLiteral("no answer within 1 s"))) << result.failures.first().toStdString();
    // One request only: a timeout is not followed by another try, which would double the wait.
    EXPECT_EQ(silent.requestCount(QStringLiteral("/site/")), 1);
}

} // namespace
