#include "WebExportFixture.h"

#include "exchange/calendars/CredentialStore.h"
#include "exchange/publish/PublishController.h"
#include "platform/files/RunTemporaryFolder.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/settings/UserSettings.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/QStringPrinting.h"
#include "support/WebDavServer.h"

#include <QDesktopServices>

namespace {

// The account check's answer of a WebDAV server that has a folder at "/".
const QByteArray FolderFound = "<multistatus xmlns=\"DAV:\"><response><href>/</href><propstat><prop><resourcetype>"
                               "<collection/></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
                               "</multistatus>";

// Types the account into the sheet, checks it as the sheet does, and presses
// OK when the check says the account is valid (the sheet offers OK only then).
class ScriptedPublishPanels : public PublishPanels
{
public:
    bool runOptionsSheet(PublishOptions &options, WebExportSettings &settings, const QStringList &,
                         const AccountCheck &checkAccount, const std::function<void()> &, QWidget *) override
    {
        shown.push_back(options);
        options = typed;
        checked = checkAccount(options, DavStop());
        settings.setExportRangeStyle(WebExportSettings::PageRange);
        settings.setExportRangeEnd(2);
        settings.setExportRangeStart(0);
        return checked->state == PublishTask::AccountState::Valid;
    }

    PublishOptions typed;
    std::vector<PublishOptions> shown;
    std::optional<PublishTask::AccountCheck> checked;
};

// Where "View Site" sends the browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

class PublishControllerTest : public WebExportFixture
{
protected:
    PublishControllerTest()
    {
        publisher.setPanels(&panels);
        publisher.setCredentialStore(&keyring);
        publisher.setUserSettings(&settings);
        DavAccount transport;
        transport.caFile = server.certificate();
        publisher.setTransport(transport);
        exporter().setUserSettings(&settings);
        panels.typed = {server.address(), QString::fromLatin1(WebDavServer::User), QString::fromLatin1(WebDavServer::Password),
                        QStringLiteral("Calendar/2008")};
    }

    QByteArray settingsText()
    {
        settings.synchronize();
        return readFile(path(QStringLiteral("settings.ini")));
    }

    WebDavServer server;
    ScriptedPublishPanels panels;
    MemoryCredentialStore keyring;
    UserSettings settings{path(QStringLiteral("settings.ini")), QSettings::IniFormat};
    PublishController publisher{*exportHub};
    ScriptedPrompter script;
    ScopedPrompter scripted{script};
};

TEST_F(PublishControllerTest, PublishingKeepsTheAccountAndOffersTheSite)
{
    ASSERT_TRUE(server.isRunning());
    LogCapture log;
    UrlCatcher browser;
    script.answerAlertWithButton(QStringLiteral("View Site"));
    exportHub->exportAndPublishToWeb();
    EXPECT_EQ(script.unansweredCount(), 0);

    const QStringList created = exporter().createdFilesArray();
    ASSERT_FALSE(created.isEmpty());
    EXPECT_EQ(server.files().size(), created.size());
    EXPECT_TRUE(server.files().contains(QStringLiteral("Calendar/2008/index.html")));
    EXPECT_TRUE(publisher.lastResult().succeeded());
    ASSERT_EQ(script.alerts().size(), 1u);
    EXPECT_EQ(script.alerts().front().messageText, QStringLiteral("The web pages were published."));
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(server.address() + QStringLiteral("Calendar/2008/"))});
    // The upload showed its own status panel, counting the files.
    const std::vector<ScriptedPrompter::ProgressRecord> shownPanels = script.progressPanels();
    ASSERT_EQ(shownPanels.size(), 2u);
    EXPECT_EQ(shownPanels.back().request.maximum, created.size());
    EXPECT_EQ(shownPanels.back().values.back(), created.size());

    // The password went to the keyring only.
    const QString account = QStringLiteral("%1@%2").arg(QLatin1String(WebDavServer::User), server.address());
    EXPECT_EQ(keyring.password(account), QString::fromLatin1(WebDavServer::Password));
    const QByteArray stored = settingsText();
    EXPECT_TRUE(stored.contains("Calendar/2008"));
    EXPECT_FALSE(stored.contains(WebDavServer::Password));
    EXPECT_EQ(log.linesContaining(QString::fromLatin1(WebDavServer::Password)), QStringList());

    // The next time the sheet opens with all of it filled in.
    script.answerAlert(AlertAnswer::First);
    exportHub->exportAndPublishToWeb();
    ASSERT_EQ(panels.shown.size(), 2u);
    EXPECT_EQ(panels.shown.back().address, server.address());
    EXPECT_EQ(panels.shown.back().user, QString::fromLatin1(WebDavServer::User));
    EXPECT_EQ(panels.shown.back().password, QString::fromLatin1(WebDavServer::Password));
    EXPECT_EQ(panels.shown.back().destination, QStringLiteral("Calendar/2008"));
}

TEST_F(PublishControllerTest, AWrongPasswordLeavesTheSheetWithoutUploadingOrKeepingIt)
{
    ASSERT_TRUE(server.isRunning());
    panels.typed.password = QStringLiteral("not-the-Pw");
    exportHub->exportAndPublishToWeb();
    ASSERT_TRUE(panels.checked);
    EXPECT_EQ(panels.checked->state, PublishTask::AccountState::NoAccount);
    EXPECT_EQ(server.files(), QStringList());
    EXPECT_TRUE(script.progressPanels().empty());
    EXPECT_FALSE(settingsText().contains("not-the-Pw"));
    EXPECT_EQ(keyring.password(QStringLiteral("%1@%2").arg(QLatin1String(WebDavServer::User), server.address())), std::nullopt);
}

TEST_F(PublishControllerTest, TheStatusButtonCancelsTheUploadAndTheSheetSaysHowFarItGot)
{
    // A server that makes folders but never answers an upload.
    LocalHttpServer stalling;
    for (const QString &folder : {QStringLiteral("/site/"), QStringLiteral("/site/index_images/")})
        stalling.answer(folder, {201, {}});
    const QStringList files{QStringLiteral("a.html"), QStringLiteral("b.html"), QStringLiteral("c.html"),
                            QStringLiteral("d.html"), QStringLiteral("e.html"), QStringLiteral("f.html")};
    for (const QString &file : files) {
        writeFile(QStringLiteral("site/") + file, "<p>page</p>");
        stalling.answer(QStringLiteral("/site/") + file, {200, {}, {}, true, true});
    }
    DavAccount transport;
    transport.plainHttpOnLoopback = true;
    publisher.setTransport(transport);
    panels.typed = {stalling.url(QStringLiteral("/")).toString(), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("site")};
    // The account check of the sheet.
    stalling.answer(QStringLiteral("/"), {207, FolderFound});
    WebExportSettings unused;
    ASSERT_TRUE(publisher.runPublishOptions(unused, {}, nullptr));

    // Cancel, once as many uploads as may be on their way at once have
    // reached the server, which never answers them.
    script.cancelNextProgressWhen([&] {
        return std::count_if(files.cbegin(), files.cend(), [&](const QString &file) {
                   return stalling.requestCount(QStringLiteral("/site/") + file) > 0;
               }) >= PublishTask::MostInFlight;
    });
    script.answerAlert(AlertAnswer::First);
    publisher.startUpload(site(QStringLiteral("index.html")), files);

    EXPECT_EQ(publisher.lastResult().stop, PublishTask::Stop::Cancelled);
    EXPECT_FALSE(publisher.isInExportingSequence());
    for (int i = 0; i < PublishTask::MostInFlight; ++i)
        EXPECT_EQ(stalling.requestCount(QStringLiteral("/site/") + files.at(i)), 1);
    for (int i = PublishTask::MostInFlight; i < files.size(); ++i)
        EXPECT_EQ(stalling.requestCount(QStringLiteral("/site/") + files.at(i)), 0);
    ASSERT_EQ(script.alerts().size(), 1u);
    EXPECT_EQ(script.alerts().front().messageText, QStringLiteral("0 of 6 files were uploaded."));
    EXPECT_TRUE(script.alerts().front().informativeText.contains(QStringLiteral("cancelled")));
    // Nothing arrived: nothing to view.
    EXPECT_EQ(script.alerts().front().buttons, QStringList{QStringLiteral("OK")});
}

// The whole run: the sheet, the export into the run's folder, then the
// upload, cancelled with the status panel's button while pictures are still
// on their way (this server takes them and never answers) and the pages
// have arrived.
TEST_F(PublishControllerTest, CancellingTheRunWhileFilesAreInFlightPublishesNothingAndCountsWhatArrived)
{
    addNote(QStringLiteral("Shown as a picture"));
    LocalHttpServer stalling;
    stalling.answerOtherPaths({200, {}, {}, true, true});
    stalling.answer(QStringLiteral("/"), {207, FolderFound});
    for (const QString &folder : {QStringLiteral("/site/"), QStringLiteral("/site/index_images/")})
        stalling.answer(folder, {201, {}});
    const auto isPage = [](const QString &file) { return file.endsWith(QStringLiteral(".html")); };
    const QStringList pages{QStringLiteral("index.html"), QStringLiteral("index_200801.html"),
                            QStringLiteral("index_200802.html"), QStringLiteral("index_200803.html")};
    for (const QString &page : pages)
        stalling.answer(QStringLiteral("/site/") + page, {201, {}});
    DavAccount transport;
    transport.plainHttpOnLoopback = true;
    publisher.setTransport(transport);
    panels.typed = {stalling.url(QStringLiteral("/")).toString(), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("site")};
    WebExportSettings asPictures = settingsFor(WebExportSettings::PageRange, 0, 2);
    asPictures.setRenderGraphically(WebExportSettings::ElementsAsPictures);
    asPictures.saveToUserSettings(settings);
    const QDir runFolder(RunTemporaryFolder::path());
    const auto filesIn = [](const QDir &folder) {
        QStringList files;
        QDirIterator found(folder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << folder.relativeFilePath(found.next());
        return files;
    };
    const QStringList before = filesIn(runFolder);
    // The export's own showing of the panel runs to its end; the upload's
    // is cancelled once every place is held by a picture on its way, which
    // never arrives: from then on nothing can start, or arrive.
    const auto picturesOnTheirWay = [&] {
        const QStringList asked = stalling.requestedPaths();
        return std::count_if(asked.cbegin(), asked.cend(),
                             [&](const QString &path) { return !path.endsWith(u'/') && !isPage(path); });
    };
    script.runNextProgressThrough();
    script.cancelNextProgressWhen([&] { return picturesOnTheirWay() >= PublishTask::MostInFlight; });
    script.answerAlert(AlertAnswer::First);
    exportHub->exportAndPublishToWeb();
    EXPECT_EQ(script.unansweredCount(), 0);

    // The upload starts the files in order, at most four at a time, and a
    // picture's place is never freed: what started is the files up to the
    // fourth picture, and what arrived is the pages among them.
    const QStringList created = exporter().createdFilesArray();
    ASSERT_TRUE(std::all_of(created.cbegin(), created.cend(), [&](const QString &file) {
        return !isPage(file) || pages.contains(file);
    })) << created.join(u' ').toStdString();
    QStringList started;
    int arrived = 0;
    for (const QString &file : created) {
        if (started.size() - arrived == PublishTask::MostInFlight)
            break;
        started << file;
        arrived += isPage(file) ? 1 : 0;
    }
    ASSERT_EQ(started.size() - arrived, PublishTask::MostInFlight) << created.join(u' ').toStdString();
    ASSERT_GT(arrived, 0) << created.join(u' ').toStdString();

    const PublishTask::Result result = publisher.lastResult();
    EXPECT_EQ(result.stop, PublishTask::Stop::Cancelled);
    EXPECT_EQ(result.uploaded, arrived);
    EXPECT_EQ(result.total, created.size());
    EXPECT_FALSE(publisher.isInExportingSequence());
    EXPECT_FALSE(exporter().isInExportingSequence());

    ASSERT_EQ(script.alerts().size(), 1u) << "no alert says the pages were published";
    const AlertRequest &finished = script.alerts().front();
    EXPECT_EQ(finished.messageText, QStringLiteral("%1 of %2 files were uploaded.").arg(arrived).arg(created.size()));
    EXPECT_TRUE(finished.informativeText.contains(QStringLiteral("cancelled"))) << finished.informativeText.toStdString();
    EXPECT_EQ(finished.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("View Site")}));

    // Nothing after the cancel was asked for, and nothing outside the destination.
    QStringList asked = stalling.requestedPaths();
    asked.sort();
    QStringList expected{QStringLiteral("/"), QStringLiteral("/site/"), QStringLiteral("/site/index_images/")};
    for (const QString &file : started)
        expected << QStringLiteral("/site/") + file;
    expected.sort();
    EXPECT_EQ(asked, expected);
    for (const QString &file : started)
        EXPECT_EQ(stalling.requestCount(QStringLiteral("/site/") + file), 1) << file.toStdString();

    // The pages were made in the run's own folder, which the program shares
    // with other work, and nowhere else.
    ASSERT_EQ(QFileInfo(exporter().indexFilePath()).dir(), runFolder);
    QStringList madeNow = filesIn(runFolder);
    for (const QString &file : created)
        EXPECT_EQ(madeNow.removeAll(file), 1) << file.toStdString();
    for (const QString &file : madeNow)
        EXPECT_TRUE(before.contains(file)) << file.toStdString();
    EXPECT_EQ(filesOnDisk(), QStringList());
    EXPECT_EQ(readFile(path(QStringLiteral("sentinel.txt"))), QByteArray("untouched"));
}

} // namespace

#include "PublishControllerTest.moc"
