#include "platform/bindings/BindingFaults.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/OwnHomeFolders.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Every test binary runs in a home of its own (with its XDG and temporary
// folders), inside a QApplication (widgets and painting need one) and with
// QStandardPaths in test mode, so settings and data never touch the user's
// own files, and what the programs a test starts write goes with the test.
// A question nobody scripted fails the test at once instead of waiting on a
// dialog no one sees. A binding set up wrong (a key its object
// lacks, a converter nobody registered) fails the test that made it. The
// program's modules load from the build tree.
int main(int argc, char **argv)
{
    OwnHomeFolders::makeAndUse();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    QCoreApplication::addLibraryPath(QStringLiteral(ORVANE_MODULES_BUILD_DIR));
    QApplication::setOrganizationName(QStringLiteral("OrvaneTests"));
    QApplication::setApplicationName(QStringLiteral("OrvaneTests"));
    ScriptedPrompter unscripted;
    const ScopedPrompter noDialogs(unscripted);
    const BindingFaults::ScopedHandler failOnBindingFaults(
        [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
