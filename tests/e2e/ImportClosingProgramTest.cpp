#include "MonthGridPackage.h"
#include "ProgramSession.h"
#include "ScreenPicture.h"

#include "support/StallingServer.h"

namespace {

enum class Ending {
    // Cancel in the calendars sheet, then Ctrl+W in the importing window, then Quit.
    CancelCloseQuit,
    // Quit from the other window while the import runs.
    QuitWhileImporting,
};

} // namespace

// Two documents, Year with an unsaved change and a new one, which imports
// from a calendar server that stopped answering (it takes the connection and
// never says a word). Cancel, closing the window and quitting, or quitting at
// once, neither crash nor lose Year's change without asking, and the program
// ends after its last window.
TEST(Program, ClosingAndQuittingDuringAnImportAskForTheOtherDocumentAndEndAtOnce)
{
    for (const Ending ending : {Ending::CancelCloseQuit, Ending::QuitWhileImporting}) {
        SCOPED_TRACE(ending == Ending::CancelCloseQuit ? "Cancel, close, quit" : "quit while importing");
        const FramedDisplay display(WindowFraming::ByWindowManager);
        ASSERT_TRUE(display.isRunning());
        ProgramSession session;
        const QString yearPackage = monthGridPackage(session, QStringLiteral("Year"));
        StallingServer stalled;
        const XDoTool tool(display.name());
        session.start({yearPackage}, display.name());
        const QString year = tool.waitForWindow(QStringLiteral("^Year"));
        ASSERT_FALSE(year.isEmpty());
        ASSERT_TRUE(firstRunWindowShown(tool));
        // A change not saved.
        ASSERT_NO_FATAL_FAILURE(makeEventByDoubleClick(tool, year, QStringLiteral("Dentist")));

        tool.key(QStringLiteral("ctrl+n"));
        const QString untitled = waitPastYearQuestion(tool, QStringLiteral("^Untitled"));
        ASSERT_FALSE(untitled.isEmpty());
        ASSERT_TRUE(tool.focus(untitled));
        // File ▸ Import ▸ Calendar Server…
        tool.key(QStringLiteral("alt+f"));
        tool.key(QStringLiteral("i"));
        for (int item = 0; item < 3; ++item)
            tool.key(QStringLiteral("Down"));
        tool.key(QStringLiteral("Return"));
        const QString chooser = tool.waitForWindow(QStringLiteral("^Import from a Calendar Server"));
        ASSERT_FALSE(chooser.isEmpty());
        ASSERT_TRUE(tool.focus(chooser));
        // https: the server never answers the secure connection's greeting.
        tool.type(QString(stalled.address()).replace(QStringLiteral("http:"), QStringLiteral("https:")));
        tool.key(QStringLiteral("Tab"));
        tool.type(QStringLiteral("alice"));
        tool.key(QStringLiteral("Tab"));
        tool.type(QStringLiteral("secret"));
        tool.key(QStringLiteral("Return"));
        ASSERT_TRUE(Polling::until([&] { return !tool.isShown(chooser); }));
        // The calendars sheet, listing them, on the new document's window,
        // takes the keyboard: a window titled as the chooser, but another.
        // (Not any window that takes it: an alert that the address was
        // refused would pass for the sheet, and its Escape for Cancel.)
        QString panel;
        const bool sheetShown = Polling::until([&] {
            panel = tool.activeWindow();
            return panel != chooser && tool.windows(QStringLiteral("^Import from a Calendar Server")).contains(panel);
        });
        ASSERT_TRUE(sheetShown) << "the keyboard is with \"" << tool.windowName(panel).toStdString() << '"';

        if (ending == Ending::CancelCloseQuit) {
            tool.key(QStringLiteral("Escape"));
            EXPECT_TRUE(Polling::until([&] { return !tool.isShown(panel); })) << "Cancel ends the import";
            ASSERT_TRUE(tool.focus(untitled));
            tool.key(QStringLiteral("ctrl+w"));
            EXPECT_TRUE(Polling::until([&] { return !tool.isShown(untitled); }));
        }
        ASSERT_TRUE(tool.focus(year));
        tool.key(QStringLiteral("ctrl+q"));
        // Year asks to be saved.
        const QString question = tool.waitForWindow(QStringLiteral("^Orvane$"));
        ASSERT_FALSE(question.isEmpty()) << "Year asks before its change goes";
        ASSERT_TRUE(tool.focus(question));
        // Don't Save: the button after the default one.
        tool.key(QStringLiteral("Tab"));
        tool.key(QStringLiteral("space"));
        // The last window goes at the answer, or when its import has stopped;
        // the program a moment after (two seconds by hand).
        EXPECT_EQ(session.waitForExit(), 0) << session.state();
        EXPECT_FALSE(session.standardError().contains(QStringLiteral("malloc")));
    }
}
