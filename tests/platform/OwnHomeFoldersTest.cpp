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

// That program's part: it tells where its home is, then waits to be
// killed, as the test runner kills a test at its time limit, or for a line
// telling it to crash.
void endAbruptly()
{
    std::cout << "home " << OwnHomeFolders::root().string() << std::endl;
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
// temporary folder: its home goes all the same.
TEST(OwnHomeFolders, ATestProgramThatCrashesOrIsKilledLeavesNothingInTheTemporaryFolder)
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
        QString home;
        Polling::until([&] {
            program.waitForReadyRead(100);
            said += program.readAllStandardOutput();
            home = QRegularExpression(QStringLiteral("^home (\\S+)$"), QRegularExpression::MultilineOption)
                       .match(QString::fromLocal8Bit(said))
                       .captured(1);
            return !home.isEmpty() || program.state() == QProcess::NotRunning;
        });
        ASSERT_FALSE(home.isEmpty()) << said.toStdString();
        EXPECT_TRUE(QDir(home).exists());
        if (ending == Ending::Crash)
            program.write("crash\n");
        else
            ::kill(pid_t(program.processId()), SIGKILL);
        EXPECT_TRUE(program.waitForFinished(Polling::HangCapMilliseconds));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(Polling::until([&] { return QDir(temporary.path()).isEmpty(); }))
            << QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }
}
