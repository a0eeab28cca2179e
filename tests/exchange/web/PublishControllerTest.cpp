#include "WebExportFixture.h"

#include "exchange/calendars/CredentialStore.h"
#include "exchange/publish/PublishController.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/settings/UserSettings.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/QStringPrinting.h"
#include "support/WebDavServer.h"

#include <QDesktopServices>

namespace {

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
        checked = checkAccount(options);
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
    stalling.answer(QStringLiteral("/"), {207, "<multistatus xmlns=\"DAV:\"/>"});
    WebExportSettings unused;
    ASSERT_TRUE(publisher.runPublishOptions(unused, {}, nullptr));

    script.cancelNextProgressAfter(3);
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

} // namespace

#include "PublishControllerTest.moc"
