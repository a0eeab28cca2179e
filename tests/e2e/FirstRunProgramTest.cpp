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
    // Late in the year a new calendar asks whether to start next year.
    if (const QString year = tool.waitForWindow(QStringLiteral("^Orvane$"), 5000); !year.isEmpty()) {
        tool.focus(year);
        tool.key(QStringLiteral("Return"));
    }
    const QString mover = tool.waitForWindow(QStringLiteral("^Copy Pictures from Older Files$"));
    const QString templates = tool.waitForWindow(QStringLiteral("^New Layout from Template"));
    ASSERT_FALSE(mover.isEmpty());
    ASSERT_FALSE(templates.isEmpty());
    // What the program shows at launch has settled.
    QThread::msleep(1500);
    EXPECT_EQ(tool.activeWindow(), mover);
    const QStringList stacked = windowsBottomToTop(display.name());
    ASSERT_TRUE(stacked.contains(mover) && stacked.contains(templates)) << stacked.join(u' ').toStdString();
    EXPECT_GT(stacked.indexOf(mover), stacked.indexOf(templates)) << "in front of the templates";

    tool.key(QStringLiteral("Escape"));
    QElapsedTimer waited;
    waited.start();
    while (tool.hasWindow(QStringLiteral("^Copy Pictures from Older Files$")) && waited.elapsed() < 5000)
        QThread::msleep(100);
    EXPECT_FALSE(tool.hasWindow(QStringLiteral("^Copy Pictures from Older Files$")));
    EXPECT_TRUE(tool.hasWindow(QStringLiteral("^New Layout from Template")));
}
