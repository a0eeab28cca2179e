#include "ProgramSession.h"
#include "ScreenPicture.h"

// A new user's first run: the new calendar offers its templates, and the
// window that offers to copy pictures from older files comes up in front of
// them with the keyboard; a user with nothing to copy sends it away and the
// templates are there to choose from.
TEST(Program, TheFirstRunsPictureCopyingWindowComesToTheFrontAndGoesAwayWhenNotWanted)
{
    const FramedDisplay display(WindowFraming::ByWindowManager);
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const XDoTool tool(display.name());
    session.start({}, display.name());
    // Late in the year a new calendar first asks whether to start next year.
    const QString templates = waitPastYearQuestion(tool, QStringLiteral("^New Layout from Template"));
    const QString mover = tool.waitForWindow(QStringLiteral("^Copy Pictures from Older Files$"));
    ASSERT_FALSE(mover.isEmpty()) << session.state() << "; shown: " << tool.shownTitles();
    ASSERT_FALSE(templates.isEmpty()) << session.state() << "; shown: " << tool.shownTitles();
    // Once the program has done what its launch set going, and the window
    // manager has followed, the mover has the keyboard, in front of the
    // templates.
    ASSERT_TRUE(tool.caughtUp(mover));
    QStringList stacked;
    EXPECT_TRUE(Polling::until([&] {
        stacked = windowsBottomToTop(display.name());
        return tool.activeWindow() == mover && stacked.contains(templates)
               && stacked.indexOf(mover) > stacked.indexOf(templates);
    })) << "active: " << tool.activeWindow().toStdString() << ", from the bottom: " << stacked.join(u' ').toStdString()
        << " (the mover " << mover.toStdString() << ", the templates " << templates.toStdString() << ")";

    tool.key(QStringLiteral("Escape"));
    EXPECT_TRUE(Polling::until([&] { return !tool.hasWindow(QStringLiteral("^Copy Pictures from Older Files$")); }));
    EXPECT_TRUE(tool.hasWindow(QStringLiteral("^New Layout from Template")));
}
