/*
 * Runs update checks against a local HTTP server and compares what the handler reports, records in
 * the settings and shows in its alert with what is expected. The handler takes its address and
 * options from the settings, starts a request, and hands over the result later through its
 * `checked` signal, so the tests must let the event loop run before they look at it. The settings
 * are shared state: the same object carries a test's options to the handler and brings back the
 * date and status text. The schedule and the alert are tested on their own, without the server.
 */
#include "UrlOpenRecorder.h"

#include "app/update/UpdateAlert.h"
#include "app/update/UpdateConstants.h"
#include "app/update/UpdateHandler.h"
#include "app/update/UpdateSchedule.h"
#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/settings/UserSettings.h"
#include "support/LocalHttpServer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A release description as the server would publish it.
QByteArray releaseFile(const QString &current, const QString &minimum, const QString &minimumSystem,
                       const QString &oldVersions = {}, const QString &info = QStringLiteral("What is new"))
{
    // The five values go in with a single call, so a percent sign inside one of them is not taken
    // for another placeholder. The fourth is a piece of XML placed beside CurrentVersion and the
    // fifth is text inside it. Nothing is escaped here, so a caller passing markup as info must
    // escape it first.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CurrentVersion</key><dict>
  <key>VersionString</key><string>%1</string>
  <key>MinimumVersion</key><string>%2</string>
  <key>MinimumSystemVersion</key><string>%3</string>
  <key>VersionInfo</key><string>%5</string>
</dict>
%4
</dict></plist>)")
        .arg(current, minimum, minimumSystem, oldVersions, info)
        .toUtf8();
}

// Gives a key with its array, to be passed as releaseFile's oldVersions, where it lands in the
// outer dictionary. Its text differs from releaseFile's default, so a test can tell from the
// reported info which of the two releases it came from.
QString oldLine(const QString &current, const QString &minimum, const QString &minimumSystem)
{
    return QStringLiteral("<key>OldVersions</key><array><dict>"
                          "<key>CurrentVersion</key><string>%1</string>"
                          "<key>MinimumVersion</key><string>%2</string>"
                          "<key>MinimumSystemVersion</key><string>%3</string>"
                          "<key>VersionInfo</key><string>The old line</string></dict></array>")
        .arg(current, minimum, minimumSystem);
}

// The running program is 5.0.6; the system is the Qt it runs on.
const QString FutureSystem = QStringLiteral("99.0");

// The members depend on their order. The settings file lies in the folder and the handler works on
// the settings, so they are built in that order and destroyed in reverse. The handler must see
// later changes to the settings, because the tests write to them after it has been built.
class UpdateCheckTest : public ::testing::Test
{
protected:
    // The handler already exists when the defaults are registered here, since members are built
    // before this body runs. Each test gets its own fixture and so starts from the defaults with a
    // new settings file.
    UpdateCheckTest()
    {
        SetupOVDefaults(settings);
        UpdateHandler::registerDefaults(settings);
    }

    // Serves `body` and checks against it; the check as the handler reports it.
    ReleaseCheck checkAgainst(const QByteArray &body)
    {
        // The path stays the same from call to call, so a new body has to replace the one before
        // it.
        server.answer(QStringLiteral("/release.plist"), {200, body});
        return checkAt(server.url(QStringLiteral("/release.plist")));
    }
    ReleaseCheck checkAt(const QUrl &url)
    {
        settings.setObject(url.toString(), UpdateHandlerCheckURL);
        // The spy must listen before the check starts. The wait counts only a signal that arrives
        // while it runs, so a result sent from inside checkForUpdateNow would fail here even
        // though the spy had caught it.
        QSignalSpy checked(&handler, &UpdateHandler::checked);
        EXPECT_TRUE(handler.checkForUpdateNow());
        EXPECT_TRUE(checked.wait(10000));
        // After a time-out the list is empty and has no first element to read. A default result
        // lets the test go on and report its other failures.
        return checked.isEmpty() ? ReleaseCheck{} : checked.first().first().value<ReleaseCheck>();
    }

    QTemporaryDir folder;
    UserSettings settings{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    UpdateHandler handler{settings};
    LocalHttpServer server;
};

} // namespace

TEST(UpdateSchedule, IsDueByModeScheduleAndLastCheck)
{
    QTemporaryDir folder;
    UserSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // A fixed time makes the limits exact. A month before 20 March 2008 is 20 February, which is
    // 29 days, so the monthly rule follows the calendar and not a number of days.
    const QDateTime now(QDate(2008, 3, 20), QTime(12, 0));
    // A null string stands for no recorded check, which is a different case from a recorded text
    // that is no date.
    const QString never;
    // In mode 1, schedule 2 is due from exactly seven days on and schedule 3 from exactly one
    // month on; 60 seconds short of the month is too early. Schedule 0 is due without a recorded
    // date, but not with one a year old. A date that can't be read counts as due, and mode 0 is
    // not due even when no check was recorded.
    const struct
    {
        int mode;
        int schedule;
        QString lastCheck;
        bool due;
    } cases[] = {
        {1, 2, UpdateSchedule::recordedDate(now.addDays(-6)), false},
        {1, 2, UpdateSchedule::recordedDate(now.addDays(-7)), true},
        {1, 3, UpdateSchedule::recordedDate(now.addDays(-7)), false},
        {1, 3, UpdateSchedule::recordedDate(now.addMonths(-1)), true},
        {1, 3, UpdateSchedule::recordedDate(now.addMonths(-1).addSecs(60)), false},
        {1, 2, UpdateSchedule::recordedDate(now.addMonths(-1)), true},
        {1, 3, UpdateSchedule::recordedDate(now.addYears(-1)), true},
        {1, 0, UpdateSchedule::recordedDate(now.addYears(-1)), false},
        {1, 0, never, true},
        {1, 2, QStringLiteral("last Tuesday"), true},
        {0, 2, never, false},
        {0, 2, UpdateSchedule::recordedDate(now.addYears(-1)), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1, schedule %2, last %3").arg(c.mode).arg(c.schedule).arg(c.lastCheck).toStdString());
        settings.setInteger(c.mode, CheckForUpdateMode);
        settings.setInteger(c.schedule, CheckForUpdateTime);
        // An invalid value takes the place of the date left by the previous case, so that the
        // handling of a missing date is tested and not that of an empty text.
        settings.setObject(c.lastCheck.isNull() ? QVariant() : QVariant(c.lastCheck), UpdateLastCheckedDate);
        EXPECT_EQ(UpdateSchedule::isDue(settings, now), c.due);
    }
}

TEST_F(UpdateCheckTest, ReportsWhatTheReleaseFileOffersAndRecordsTheCheck)
{
    // A minimum system equal to the running Qt has to be accepted, so this value also tests the
    // limit itself.
    const QString system = QString::fromLatin1(qVersion());
    // For the running 5.0.6, release 5.0.7 with minimum 5.0 is a free update, while 6.0 with
    // minimum 6.0 is a paid upgrade, reported only if paid upgrades are asked for. A release that
    // needs a newer system is not offered, and the older line may then supply the update instead.
    const struct
    {
        const char *name;
        QByteArray body;
        bool paid;
        ReleaseCheck::Result result;
        // When a paid upgrade and the older line's update are both found, the text of the older
        // line is the one reported.
        QString info;
    } cases[] = {
        {"damaged", "<plist><dict><key>", true, ReleaseCheck::Unreadable, {}},
        {"not a dictionary", "<plist><array/></plist>", true, ReleaseCheck::Unreadable, {}},
        {"free update", releaseFile("5.0.7", "5.0", system), false, ReleaseCheck::FreeUpdate, "What is new"},
        {"this version", releaseFile("5.0.6", "5.0", system), true, ReleaseCheck::NothingNew, "What is new"},
        {"paid upgrade", releaseFile("6.0", "6.0", system), true, ReleaseCheck::PaidUpgrade, "What is new"},
        {"paid upgrade, not asked for", releaseFile("6.0", "6.0", system), false, ReleaseCheck::NothingNew,
         "What is new"},
        {"paid upgrade and the line's update", releaseFile("6.0", "6.0", system, oldLine("5.0.7", "5.0", system)),
         true, ReleaseCheck::PaidUpgradeAndFreeUpdate, "The old line"},
        {"the line's update alone", releaseFile("6.0", "6.0", system, oldLine("5.0.7", "5.0", system)), false,
         ReleaseCheck::FreeUpdate, "The old line"},
        {"an older line's release that is not newer", releaseFile("6.0", "6.0", system, oldLine("5.0.4", "5.0", system)),
         true, ReleaseCheck::PaidUpgrade, "What is new"},
        {"newer needs a newer system; the line's update fits", releaseFile("5.1", "5.0", FutureSystem,
                                                                           oldLine("5.0.7", "5.0", system)),
         true, ReleaseCheck::FreeUpdate, "The old line"},
        {"a Qt below MinimumSystemVersion", releaseFile("5.0.7", "5.0", FutureSystem), true, ReleaseCheck::NothingNew,
         "What is new"},
        {"neither fits the system", releaseFile("6.0", "6.0", FutureSystem, oldLine("5.0.7", "5.0", FutureSystem)),
         true, ReleaseCheck::NothingNew, "The old line"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings.setBool(c.paid, CheckForPaidUpgrades);
        // Without this, the date from the previous case would still be less than a minute old and
        // would pass the test below.
        settings.setObject(QVariant(), UpdateLastCheckedDate);
        const ReleaseCheck check = checkAgainst(c.body);
        EXPECT_EQ(check.result, c.result);
        EXPECT_EQ(check.info, c.info);
        // The date is expected after an unreadable answer too, so a failed check counts as a check
        // for the schedule.
        const QDateTime recorded = QDateTime::fromString(settings.stringForKey(UpdateLastCheckedDate), Qt::ISODate);
        EXPECT_TRUE(recorded.isValid()) << settings.stringForKey(UpdateLastCheckedDate).toStdString();
        EXPECT_LT(recorded.secsTo(QDateTime::currentDateTime()), 60);
        const QString status = settings.stringForKey(UpdateStatusText);
        EXPECT_TRUE(status.contains(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)))
            << status.toStdString();
        // The three results that offer something share one wording, so the status text alone does
        // not tell a free update from a paid one.
        const char *expectedStatus = c.result == ReleaseCheck::Unreadable ? "failed"
                                     : c.result == ReleaseCheck::NothingNew ? "latest version"
                                                                             : "newer version";
        EXPECT_TRUE(status.contains(QLatin1String(expectedStatus))) << status.toStdString();
    }
}

TEST_F(UpdateCheckTest, EndsHostileAnswersAsFailuresOrInertText)
{
    LocalHttpServer::Answer huge{200, QByteArray(10 * 1024 * 1024, 'x')};
    // Without an announced length the size shows only as the data comes in. The next answer has
    // the same 10 MB but states its length, so both ways of sending are covered.
    huge.announceLength = false;
    server.answer(QStringLiteral("/huge"), huge);
    server.answer(QStringLiteral("/huge-announced"), {200, QByteArray(10 * 1024 * 1024, 'x')});
    server.redirect(QStringLiteral("/loop"), QStringLiteral("/loop"));
    // The chain from hop1 over hop2 and hop3 to the release takes exactly three redirects, the
    // most that are followed, and mixes relative targets with an absolute one. The loop above
    // needs more and ends as a failure after its fourth request.
    server.redirect(QStringLiteral("/hop1"), QStringLiteral("/hop2"));
    server.redirect(QStringLiteral("/hop2"), server.url(QStringLiteral("/hop3")).toString());
    server.redirect(QStringLiteral("/hop3"), QStringLiteral("/release"));
    server.answer(QStringLiteral("/release"), {200, releaseFile("5.0.7", "5.0", QStringLiteral("1.0"))});
    server.redirect(QStringLiteral("/elsewhere"), QStringLiteral("ftp://127.0.0.1/release"));
    // The body is a valid release file that would give a free update, so the failure can come only
    // from the status 404.
    server.answer(QStringLiteral("/missing"), {404, releaseFile("5.0.7", "5.0", QStringLiteral("1.0"))});
    const struct
    {
        const char *name;
        QUrl url;
        ReleaseCheck::Result result;
    } cases[] = {
        {"10 MB without a length", server.url(QStringLiteral("/huge")), ReleaseCheck::Unreadable},
        {"10 MB announced", server.url(QStringLiteral("/huge-announced")), ReleaseCheck::Unreadable},
        {"a redirect loop", server.url(QStringLiteral("/loop")), ReleaseCheck::Unreadable},
        {"three redirects are followed", server.url(QStringLiteral("/hop1")), ReleaseCheck::FreeUpdate},
        {"a redirect to another scheme", server.url(QStringLiteral("/elsewhere")), ReleaseCheck::Unreadable},
        {"an error page", server.url(QStringLiteral("/missing")), ReleaseCheck::Unreadable},
        {"not a web address", QUrl(QStringLiteral("file:///etc/passwd")), ReleaseCheck::Unreadable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkAt(c.url).result, c.result);
        // The handler must be free again after a failure as well, because the next case could not
        // start while a check was running.
        EXPECT_FALSE(handler.isChecking());
    }
    EXPECT_EQ(server.requestCount(QStringLiteral("/loop")), 4) << "the first request and three redirects";

    // Wrong types count as absent: no version is no newer release.
    const QByteArray wrongTypes = R"(<plist version="1.0"><dict><key>CurrentVersion</key><dict>
        <key>VersionString</key><integer>6</integer><key>VersionInfo</key><array/></dict>
        <key>OldVersions</key><string>5.0.7</string></dict></plist>)";
    // The file itself is well formed, so the result is that there is nothing new and not that it
    // was unreadable. The array given as VersionInfo yields an empty text.
    const ReleaseCheck typed = checkAgainst(wrongTypes);
    EXPECT_EQ(typed.result, ReleaseCheck::NothingNew);
    EXPECT_TRUE(typed.info.isEmpty());

    // Markup stays text, cut to its limit.
    const QString markup = QStringLiteral("&lt;b&gt;Bold&lt;/b&gt; &lt;a href='https://example.invalid/'&gt;x&lt;/a&gt;")
                           + QString(3000, QLatin1Char('y'));
    // Reading the file turns the entities back into characters, which leaves 3052 of them. The
    // limit applies to this decoded text; cutting the escaped form first would leave fewer
    // characters than the limit.
    const ReleaseCheck marked = checkAgainst(releaseFile("5.0.7", "5.0", QStringLiteral("1.0"), {}, markup));
    EXPECT_EQ(marked.result, ReleaseCheck::FreeUpdate);
    EXPECT_EQ(marked.info.size(), ReleaseCheck::MaxInfoLength);
    EXPECT_TRUE(marked.info.startsWith(QStringLiteral("<b>Bold</b> <a href="))) << "as written, not rendered";
}

TEST_F(UpdateCheckTest, ANeverAnsweringServerTimesOutWhileTheWindowKeepsRepainting)
{
    server.answer(QStringLiteral("/silent"), {.silent = true});
    settings.setObject(server.url(QStringLiteral("/silent")).toString(), UpdateHandlerCheckURL);
    // The handler's limit of 1.5 seconds lies far below the 20 seconds waited further down, so it
    // is the handler that ends the check and not the test.
    handler.setTimeout(1500);

    // Counts paint events, which arrive through the event loop; a rising count shows that the loop
    // was not blocked.
    class CountingWidget : public QWidget
    {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent *) override { ++paints; }
    } window;
    window.resize(100, 100);
    window.show();
    QSignalSpy checked(&handler, &UpdateHandler::checked);
    ASSERT_TRUE(handler.checkForUpdateNow());
    // The server never answers: the check returns without its result, which
    // only the time-out brings, however long the return took.
    EXPECT_TRUE(checked.isEmpty()) << "something waited for the answer";
    EXPECT_FALSE(handler.checkForUpdateNow()) << "one check at a time";
    const int paintsBefore = window.paints;
    int paintsAtTheResult = 0;
    // The count is taken at the moment of the result, so that a repaint delivered afterwards can't
    // pass for one during the wait. The window is the context object, which ends the connection
    // before the captured variables could be used after this test.
    QObject::connect(&handler, &UpdateHandler::checked, &window, [&] { paintsAtTheResult = window.paints; });
    // This only queues a repaint. It is delivered once the wait below runs the event loop.
    window.update();
    ASSERT_TRUE(checked.wait(20000));
    EXPECT_GT(paintsAtTheResult, paintsBefore) << "repainted while waiting";
    EXPECT_EQ(checked.first().first().value<ReleaseCheck>().result, ReleaseCheck::Unreadable);
}

TEST_F(UpdateCheckTest, WithoutAnAddressNothingIsAskedAndNothingChanges)
{
    EXPECT_TRUE(settings.stringForKey(UpdateHandlerCheckURL).isEmpty()) << "no release server yet";
    settings.setObject(QStringLiteral("kept"), UpdateStatusText);
    // Automatic checks are switched on, so the mode is not what keeps the launch from checking.
    settings.setInteger(1, CheckForUpdateMode);
    handler.performUpdateCheck();
    EXPECT_FALSE(handler.checkForUpdateNow());
    // The third way to start a check, after the launch and the direct call. A notification returns
    // nothing, so its effect is read from the handler's state.
    NotificationCenter::defaultCenter().post(UpdateHandlerCheckForUpdateNowNotification);
    EXPECT_FALSE(handler.isChecking());
    EXPECT_EQ(settings.stringForKey(UpdateStatusText), QStringLiteral("kept"));
    // No date may be recorded for a check that was not made; otherwise the first one after an
    // address is set could be put off.
    EXPECT_FALSE(settings.objectForKey(UpdateLastCheckedDate).isValid());
}

TEST_F(UpdateCheckTest, TheLaunchChecksOnlyWhenDueAndTheButtonAlways)
{
    server.answer(QStringLiteral("/release.plist"), {200, releaseFile("5.0.4", "5.0", QStringLiteral("1.0"))});
    settings.setObject(server.url(QStringLiteral("/release.plist")).toString(), UpdateHandlerCheckURL);
    settings.setInteger(0, CheckForUpdateMode);
    handler.performUpdateCheck();
    EXPECT_FALSE(handler.isChecking()) << "automatic checks are off";

    // One spy serves both checks, since every wait looks for a new signal and does not count the
    // earlier one.
    QSignalSpy checked(&handler, &UpdateHandler::checked);
    NotificationCenter::defaultCenter().post(UpdateHandlerCheckForUpdateNowNotification);
    EXPECT_TRUE(handler.isChecking()) << "the preferences' button still checks";
    ASSERT_TRUE(checked.wait(10000));

    settings.setInteger(1, CheckForUpdateMode);
    // The check started by the button has just recorded its date, so the monthly schedule holds
    // the launch back. Moving that date back two months makes the launch due again.
    settings.setInteger(3, CheckForUpdateTime);
    handler.performUpdateCheck();
    EXPECT_FALSE(handler.isChecking()) << "checked a moment ago";
    settings.setObject(UpdateSchedule::recordedDate(QDateTime::currentDateTime().addMonths(-2)), UpdateLastCheckedDate);
    handler.performUpdateCheck();
    EXPECT_TRUE(handler.isChecking());
    ASSERT_TRUE(checked.wait(10000));
    // The two requests are the button's and that of the due launch. The two launches held back
    // sent none.
    EXPECT_EQ(server.requestCount(QStringLiteral("/release.plist")), 2);
}

TEST(UpdateAlert, ItsButtonsOpenOnlyTheProgramsOwnAddresses)
{
    const UpdateAlert alert({QStringLiteral("https://updates.example.invalid/"),
                             QStringLiteral("https://store.example.invalid/")});
    const QUrl updates(QStringLiteral("https://updates.example.invalid/"));
    const QUrl store(QStringLiteral("https://store.example.invalid/"));
    // The first address belongs to updates and the second to the store. With one offer, the first
    // button visits and the second cancels; with both, the first leads to the store, the second
    // still cancels and the third leads to the update.
    const struct
    {
        const char *name;
        ReleaseCheck::Result result;
        // No value means that no alert is expected, so no answer is prepared either.
        std::optional<AlertAnswer> answer;
        QList<QUrl> opened;
    } cases[] = {
        {"free update, visit", ReleaseCheck::FreeUpdate, AlertAnswer::First, {updates}},
        {"free update, cancel", ReleaseCheck::FreeUpdate, AlertAnswer::Second, {}},
        {"paid upgrade, visit", ReleaseCheck::PaidUpgrade, AlertAnswer::First, {store}},
        {"both, the store", ReleaseCheck::PaidUpgradeAndFreeUpdate, AlertAnswer::First, {store}},
        {"both, cancel", ReleaseCheck::PaidUpgradeAndFreeUpdate, AlertAnswer::Second, {}},
        {"both, the update", ReleaseCheck::PaidUpgradeAndFreeUpdate, AlertAnswer::Third, {updates}},
        {"failure", ReleaseCheck::Unreadable, std::nullopt, {}},
        {"nothing new", ReleaseCheck::NothingNew, std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new prompter and recorder for every case keep the counts from adding up. The scoped
        // object is declared after the prompter it installs, so it is gone before the prompter is
        // destroyed.
        ScriptedPrompter prompter;
        const ScopedPrompter scripted(prompter);
        UrlOpenRecorder browser;
        if (c.answer)
            prompter.answerAlert(*c.answer);
        // The text carries a link to a foreign address. Comparing the whole list of opened
        // addresses also shows that this link was not followed.
        alert.present({c.result, QStringLiteral("<a href='https://evil.invalid/'>release notes</a>")});
        EXPECT_EQ(prompter.alerts().size(), c.answer ? 1u : 0u) << "failures and nothing new show no alert";
        EXPECT_EQ(browser.opened, c.opened);
        if (c.result == ReleaseCheck::FreeUpdate) {
            EXPECT_TRUE(prompter.alerts().front().informativeText.contains(QStringLiteral("release notes")));
        }
    }
}
