/*
 * Runs the program with --check-updates against a local HTTP server and checks what it prints, its
 * exit status and what it leaves in its settings file. Each case first writes the feed address
 * into that file, then runs the program, then reads the file again. The server answers from the
 * test's own thread, so the wait for the program must keep handling events. A last run in a new
 * session covers the missing address.
 */
#include "ProgramSession.h"

#include "platform/settings/UserSettings.h"
#include "support/LocalHttpServer.h"

#include <QDateTime>

namespace {

// The first case expects "newer version", so it holds only while the program under test counts as
// older than 5.0.7.
const QByteArray FreeUpdate = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CurrentVersion</key><dict>
<key>VersionString</key><string>5.0.7</string><key>MinimumVersion</key><string>5.0</string>
<key>MinimumSystemVersion</key><string>1.0</string><key>VersionInfo</key><string>Fixes</string>
</dict></dict></plist>)";

// The program's own settings file in the session's configuration folder.
QString settingsFile(const ProgramSession &session)
{
    return session.environment().value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/Orvane/Orvane.conf");
}

// Runs the program while this thread's event loop serves its requests.
int runServing(ProgramSession &session, const QStringList &arguments)
{
    session.start(arguments);
    // A program still running then hangs: it is ended, and its exit fails.
    Polling::until([&] { return !session.isRunning(); }, Polling::Events::Handled);
    return session.waitForExit(0);
}

} // namespace

TEST(Program, ChecksForUpdatesFromTheCommandLineAndRecordsTheCheck)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.answer(QStringLiteral("/release.plist"), {200, FreeUpdate});
    // Cut-off XML under status 200: the transfer succeeds, so the failure has to come from reading
    // the content.
    server.answer(QStringLiteral("/damaged.plist"), {200, "<plist><dict>"});
    ProgramSession session;
    const struct
    {
        const char *path;
        int exitStatus;
        const char *code;
        const char *status;
    } cases[] = {
        {"/release.plist", 0, "2", "newer version"},
        {"/damaged.plist", 1, "1", "failed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        {
            UserSettings seeded(settingsFile(session), QSettings::NativeFormat);
            seeded.setObject(server.url(QLatin1String(c.path)).toString(), QStringLiteral("UpdateHandlerCheckURL"));
            // Overwrites the date the previous case recorded, so a valid date below comes from
            // this run.
            seeded.setObject(QVariant(), QStringLiteral("UpdateLastCheckedDate"));
            seeded.synchronize();
        }
        EXPECT_EQ(runServing(session, {QStringLiteral("--check-updates")}), c.exitStatus) << session.standardError().toStdString();
        // Trimming drops the final line break, which would otherwise give a third, empty entry.
        const QStringList lines = session.standardOutput().trimmed().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << session.standardOutput().toStdString();
        EXPECT_EQ(lines.first(), QLatin1String(c.code));
        EXPECT_TRUE(lines.last().contains(QLatin1String(c.status))) << lines.last().toStdString();

        const UserSettings recorded(settingsFile(session), QSettings::NativeFormat);
        EXPECT_EQ(recorded.stringForKey(QStringLiteral("UpdateStatusText")), lines.last());
        const QDateTime checked =
            QDateTime::fromString(recorded.stringForKey(QStringLiteral("UpdateLastCheckedDate")), Qt::ISODate);
        EXPECT_TRUE(checked.isValid());
        // Counted from the check to now: a check made 5 seconds ago gives 5.
        EXPECT_LT(checked.secsTo(QDateTime::currentDateTime()), 120);
    }
    // Counted after both cases, so the damaged feed's run did not ask for this path either.
    EXPECT_EQ(server.requestCount(QStringLiteral("/release.plist")), 1);

    // Without an address nothing is asked and nothing recorded.
    ProgramSession fresh;
    // No request needs serving here, so a plain run is enough.
    EXPECT_EQ(fresh.run({QStringLiteral("--check-updates")}), 0);
    EXPECT_TRUE(fresh.standardError().contains(QStringLiteral("UpdateHandlerCheckURL")));
    EXPECT_TRUE(UserSettings(settingsFile(fresh), QSettings::NativeFormat)
                    .stringForKey(QStringLiteral("UpdateStatusText"))
                    .isEmpty());
}
