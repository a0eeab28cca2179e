#include "MonthGridPackage.h"
#include "ScreenPicture.h"

namespace {

constexpr const char *Welcome = "^Copy Pictures from Older Files";

} // namespace

// A new user's first run greets them in front of their calendar, with the
// keyboard; Escape sends the greeting away as Not Now does, for good: the
// next run of the program, after a quit, greets no more.
TEST(Program, EscapeOnTheWelcomeWindowIsNotNowAndTheNextRunGreetsNoMore)
{
    const FramedDisplay display(WindowFraming::ByWindowManager);
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = monthGridPackage(session, QStringLiteral("Year"));
    const XDoTool tool(display.name());

    session.start({year}, display.name());
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year")).isEmpty()) << session.state();
    ASSERT_TRUE(firstRunWindowShown(tool)) << "greeted, with the keyboard";
    tool.key(QStringLiteral("Escape"));
    EXPECT_TRUE(Polling::until([&] { return !tool.hasWindow(QLatin1String(Welcome)); }));
    const QString document = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_TRUE(tool.focus(document));
    tool.key(QStringLiteral("ctrl+q"));
    ASSERT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();

    session.start({year}, display.name());
    const QString again = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(again.isEmpty()) << session.state();
    // The greeting would come up with the window, in the same turn.
    ASSERT_TRUE(tool.caughtUp(again));
    EXPECT_FALSE(tool.hasWindow(QLatin1String(Welcome))) << "greeted again";
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0);
}
