#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Every test binary runs inside a QApplication (widgets and painting need one)
// and with QStandardPaths in test mode, so settings and data never touch the
// user's own files. A question nobody scripted fails the test at once instead
// of waiting on a dialog no one sees.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("OrvaneTests"));
    QApplication::setApplicationName(QStringLiteral("OrvaneTests"));
    ScriptedPrompter unscripted;
    const ScopedPrompter noDialogs(unscripted);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
