#include "support/EndsWithTest.h"
#include "support/OwnHomeFolders.h"
#include "support/Polling.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// Set in the test program the test below runs again, which stands for a
// test program that ends without its exit handlers.
constexpr const char *EndingVariable = "ORVANE_TEST_ENDS_ABRUPTLY";

// That program's part: it tells where its home is and which process it
// started (as a test starts a server), then waits to be killed, as the test
// runner kills a test at its time limit, or for a line telling it to crash.
void endAbruptly()
{
    QProcess server;
    endWithTest(server);
    server.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    server.waitForStarted(Polling::HangCapMilliseconds);
    std::cout << "home " << OwnHomeFolders::root().string() << std::endl;
    std::cout << "started " << server.processId() << std::endl;
    std::string line;
    std::getline(std::cin, line);
    const rlimit noCoreFile{0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFile);
    std::abort();
}

enum class Ending {
    Crash,
    Kill,
};

} // namespace

// A test program that crashes, or is killed, leaves nothing in the
// temporary folder: its home goes all the same, and so do the processes it
// started.
TEST(OwnHomeFolders, ATestProgramThatCrashesOrIsKilledLeavesNothingInTheTemporaryFolderNorARunningProcess)
{
    if (qEnvironmentVariableIsSet(EndingVariable))
        endAbruptly();
    for (const Ending ending : {Ending::Crash, Ending::Kill}) {
        SCOPED_TRACE(ending == Ending::Crash ? "crashed" : "killed");
        const QTemporaryDir temporary;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        environment.insert(QLatin1String(EndingVariable), QStringLiteral("1"));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=") + QString::fromLatin1(
                           ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name())
                           + u'.' + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())});
        QByteArray said;
        const auto told = [&](const QString &what) {
            return QRegularExpression(QStringLiteral("^%1 (\\S+)$").arg(what), QRegularExpression::MultilineOption)
                .match(QString::fromLocal8Bit(said))
                .captured(1);
        };
        Polling::until([&] {
            program.waitForReadyRead(100);
            said += program.readAllStandardOutput();
            return !told(QStringLiteral("started")).isEmpty() || program.state() == QProcess::NotRunning;
        });
        const QString home = told(QStringLiteral("home"));
        const qint64 started = told(QStringLiteral("started")).toLongLong();
        ASSERT_FALSE(home.isEmpty()) << said.toStdString();
        EXPECT_TRUE(QDir(home).exists());
        ASSERT_TRUE(processRuns(started)) << said.toStdString();
        if (ending == Ending::Crash)
            program.write("crash\n");
        else
            ::kill(pid_t(program.processId()), SIGKILL);
        EXPECT_TRUE(program.waitForFinished(Polling::HangCapMilliseconds));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(Polling::until([&] { return QDir(temporary.path()).isEmpty(); }))
            << QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
        EXPECT_TRUE(Polling::until([&] { return !processRuns(started); }));
    }
}
