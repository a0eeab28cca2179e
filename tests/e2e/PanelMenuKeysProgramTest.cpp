#include "MonthGridPackage.h"
#include "ReturningUser.h"
#include "ScreenPicture.h"

// A click into the panel beside a calendar, where nothing takes the focus,
// makes the panel the active window; the document's keys pressed then still
// reach the front document, as from its own window: Ctrl+S saves it, Ctrl+P
// opens its print sheet and Ctrl+Shift+N makes a new calendar from a
// template.
TEST(Program, TheDocumentsKeysPressedInAnActivePanelReachTheFrontDocument)
{
    const FramedDisplay display(WindowFraming::ByWindowManager);
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = monthGridPackage(session, QStringLiteral("Year"));
    const QString store = QDir(year).filePath(QStringLiteral("calendar.xml"));
    const QDateTime written = QFileInfo(store).lastModified();
    const XDoTool tool(display.name());

    pastTheFirstRun(session);
    session.start({year}, display.name());
    const QString document = tool.waitForWindow(QStringLiteral("^Year"));
    const QString panel = tool.waitForWindow(QStringLiteral("^Calendar"));
    ASSERT_FALSE(document.isEmpty()) << session.state();
    ASSERT_FALSE(panel.isEmpty());
    const auto activatePanel = [&] {
        const QSize size = tool.windowSize(panel);
        // The panel's bottom right corner, below its last control.
        tool.click(panel, size.width() - 6, size.height() - 6);
        return Polling::until([&] { return tool.activeWindow() == panel; });
    };

    // The next month: an edit of the document, to be saved.
    ASSERT_TRUE(tool.focus(document));
    tool.key(QStringLiteral("ctrl+Next"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty()) << "the title marks the change";
    ASSERT_TRUE(activatePanel()) << "a click makes the panel active";
    tool.key(QStringLiteral("ctrl+s"));
    EXPECT_TRUE(Polling::until([&] { return QFileInfo(store).lastModified() > written; })) << "saved";

    ASSERT_TRUE(activatePanel());
    tool.key(QStringLiteral("ctrl+p"));
    const QString print = tool.waitForWindow(QStringLiteral("^Print"));
    EXPECT_FALSE(print.isEmpty()) << "the print sheet";
    if (!print.isEmpty()) {
        tool.focus(print);
        tool.key(QStringLiteral("Escape"));
        EXPECT_TRUE(Polling::until([&] { return !tool.hasWindow(QStringLiteral("^Print")); }));
    }

    ASSERT_TRUE(activatePanel());
    tool.key(QStringLiteral("ctrl+shift+n"));
    EXPECT_FALSE(waitPastYearQuestion(tool, QStringLiteral("^Untitled")).isEmpty()) << "a new calendar";
}
