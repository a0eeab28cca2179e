#include "UrlOpenRecorder.h"

#include "app/services/HelpDocuments.h"
#include "platform/commands/CommandTable.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An opener of pages that writes down the page it was given and ends as told.
QString recordingOpener(const QTemporaryDir &folder, int status)
{
    const QString path = folder.filePath(QStringLiteral("opener-%1").arg(status));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                     .arg(folder.filePath(QStringLiteral("opened")))
                     .arg(status)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The manual installed in the folder; its path.
QString installedManual(const QTemporaryDir &folder)
{
    QFile manual(folder.filePath(QStringLiteral("manual.html")));
    EXPECT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.write("<html><body>The manual</body></html>");
    return manual.fileName();
}

// An opener that goes on running and never brings a browser up, as one
// searching its list of browsers does, or a browser that hangs as it starts.
QString neverShowingOpener(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("opener-hanging"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 600\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString opened(const QTemporaryDir &folder)
{
    QFile record(folder.filePath(QStringLiteral("opened")));
    return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
}

} // namespace

TEST(HelpDocuments, OpenTheInstalledPageInTheBrowserElseTheHelpWindow)
{
    QTemporaryDir installed;
    const QString manual = installedManual(installed);

    UrlOpenRecorder browser;
    HelpDocuments help(installed.path(), {}, recordingOpener(installed, 0));
    CommandTable table;
    help.addCommands(table);
    EXPECT_TRUE(table.perform(QStringLiteral("openDocumentation:")));
    QTRY_COMPARE(opened(installed), QUrl::fromLocalFile(manual).toString());
    EXPECT_EQ(help.helpWindow(), nullptr);

    // The quick start is not installed there: the program's own copy shows.
    EXPECT_TRUE(table.perform(QStringLiteral("openQuickStart:")));
    ASSERT_NE(help.helpWindow(), nullptr);
    EXPECT_TRUE(help.helpWindow()->isVisible());
    QTextBrowser &page = help.helpWindow()->browser();
    EXPECT_TRUE(page.toPlainText().contains(QStringLiteral("Five steps"))) << page.toPlainText().toStdString();

    // Its links: between pages in the window, web links in the browser.
    Q_EMIT page.anchorClicked(QUrl(QStringLiteral("manual.html")));
    EXPECT_TRUE(page.toPlainText().contains(QStringLiteral("Repeating events")));
    EXPECT_TRUE(browser.opened.isEmpty());
    Q_EMIT page.anchorClicked(QUrl(QStringLiteral("https://www.qt.io/")));
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://www.qt.io/"))});

    // No folder at all (a program without its data): still the help window, one of it.
    HelpWindow *window = help.helpWindow();
    HelpDocuments bare({}, {});
    EXPECT_FALSE(bare.openDocument(QStringLiteral("ManualFileName")));
    EXPECT_TRUE(bare.helpWindow()->browser().toPlainText().contains(QStringLiteral("Orvane Help")));
    EXPECT_FALSE(help.openDocument(QStringLiteral("QuickStartFileName")));
    EXPECT_EQ(help.helpWindow(), window);
}

// A browser that cannot be started, because the desktop's opener is missing
// or fails: the user is told why, and the help window shows the page.
TEST(HelpDocuments, ABrowserThatCannotStartIsToldAndTheHelpWindowShowsThePage)
{
    QTemporaryDir installed;
    installedManual(installed);
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    for (const QString &opener : {recordingOpener(installed, 3), installed.filePath(QStringLiteral("no-such-opener"))}) {
        SCOPED_TRACE(opener.toStdString());
        HelpDocuments help(installed.path(), {}, opener);
        prompter.answerAlertWithButton(QStringLiteral("OK"));
        help.openDocument(QStringLiteral("ManualFileName"));
        QTRY_VERIFY(help.helpWindow() && help.helpWindow()->isVisible());
        ASSERT_FALSE(prompter.alerts().empty());
        EXPECT_EQ(prompter.alerts().back().messageText, ovString(QStringLiteral("HelpBrowserFailedTitle")));
        EXPECT_TRUE(help.helpWindow()->browser().toPlainText().contains(QStringLiteral("Repeating events")));
    }
    EXPECT_EQ(prompter.alerts().size(), 2u);
}

// A browser that does not come up: the program shows itself busy from the
// press on, and once the few seconds a browser takes have passed the user is
// told, and the help window shows the page; the opener still running changes
// nothing after. A browser that ends well is waited for no more.
TEST(HelpDocuments, ABrowserNotComingUpIsToldAfterAFewSecondsAndTheProgramShowsItselfBusyMeanwhile)
{
    QTemporaryDir installed;
    installedManual(installed);
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    prompter.answerAlertWithButton(QStringLiteral("OK"));
    HelpDocuments help(installed.path(), {}, neverShowingOpener(installed));
    EXPECT_TRUE(help.openDocument(QStringLiteral("ManualFileName")));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "busy at once";
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QTRY_VERIFY_WITH_TIMEOUT(help.helpWindow() && help.helpWindow()->isVisible(), 300000);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no longer busy";
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().front().messageText, ovString(QStringLiteral("HelpBrowserFailedTitle")));
    EXPECT_TRUE(prompter.alerts().front().informativeText.contains(
        QString::number(BrowserLaunch::ShowsWithinMilliseconds / 1000)))
        << prompter.alerts().front().informativeText.toStdString();
    EXPECT_TRUE(help.helpWindow()->browser().toPlainText().contains(QStringLiteral("Repeating events")));

    HelpDocuments working(installed.path(), {}, recordingOpener(installed, 0));
    EXPECT_TRUE(working.openDocument(QStringLiteral("ManualFileName")));
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::overrideCursor() == nullptr, 300000);
    EXPECT_EQ(working.helpWindow(), nullptr);
    EXPECT_EQ(prompter.alerts().size(), 1u);
}

TEST(HelpDocuments, LinksOpenTheirAddressAndAnEmptyAddressIsNoCommand)
{
    HelpDocuments help({}, {QStringLiteral("https://support.example.invalid/"), QString(),
                            QStringLiteral("mailto:help@example.invalid")});
    CommandTable table;
    help.addCommands(table);
    EXPECT_FALSE(table.contains(QStringLiteral("visitOnlineHowToSite:")));
    {
        UrlOpenRecorder browser;
        EXPECT_TRUE(table.perform(QStringLiteral("visitSupportSite:")));
        EXPECT_TRUE(table.perform(QStringLiteral("sendEMailHelp:")));
        EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("https://support.example.invalid/")),
                                               QUrl(QStringLiteral("mailto:help@example.invalid"))}));
    }
    // Without a mail program (the offscreen desktop has none) the failure is logged.
    const LogCapture log;
    EXPECT_TRUE(table.perform(QStringLiteral("sendEMailHelp:")));
    EXPECT_EQ(log.linesContaining(QStringLiteral("Could not open help e-mail url")).size(), 1) << log.lines().join(u'\n').toStdString();

    CommandTable programs;
    HelpDocuments shipped({});
    shipped.addCommands(programs);
    for (const char *link : {"visitSupportSite:", "visitOnlineHowToSite:", "sendEMailHelp:"})
        EXPECT_FALSE(programs.contains(QLatin1String(link))) << link << ": the project has no such address yet";
}
