#include "support/ServerProcess.h"

#include <gtest/gtest.h>

namespace {

// Another test's server can take the free port between the look-up and the
// start; connecting then reaches that server, whose certificate is not the
// one this test trusts.
TEST(ServerProcess, APortAnotherProcessListensOnIsNotTakenForTheServers)
{
    QProcess other;
    const int port = ServerProcess::startOnFreePort(other, [&other](int free) {
        other.start(QStringLiteral(SYSTEM_PYTHON), {QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                                                QStringLiteral("127.0.0.1"), QString::number(free)});
    });
    ASSERT_NE(port, 0);

    QProcess idle;
    idle.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(idle.waitForStarted());
    EXPECT_FALSE(ServerProcess::waitUntilListening(idle, port, 500));
    EXPECT_TRUE(ServerProcess::waitUntilListening(other, port, 500));

    ServerProcess::stop(idle);
    ServerProcess::stop(other);
}

} // namespace
