#include "EventPackage.h"
#include "ReturningUser.h"
#include "ScreenPicture.h"

#include "support/CalendarDatePrinting.h"

namespace {

struct SavedSwim
{
    CalendarDate start;
    QColor shadow;
};

SavedSwim savedSwim(const QString &package)
{
    return savedOnlyEvent(package, [](const Event &swim) {
        return SavedSwim{swim.startDateAndTime(), swim.shadowColor()};
    });
}

} // namespace

// Without the mouse, under a window manager: Tab twice and Down choose the
// event in the list; F6 takes the keyboard to the inspector's event pane,
// whose start time takes 0930 typed and Tab. Back in the time field, Ctrl+Z
// first takes back what was typed there and not yet given, then undoes the
// new time; Ctrl+Shift+Z brings it again. F6 out and in again, Right goes
// to the Display tab, Tab to the shadow's colour, whose well the space bar
// opens: "#cc0000" typed into the colour panel with Return gives it; Escape
// closes the panel and Escape again goes back to the document, where one
// Ctrl+Z brings back the colour from before. Each state is saved with
// Ctrl+S and read back.
TEST(Program, AnEventsTimeAndColourAreChangedAndUndoneWithTheKeyboardAlone)
{
    const FramedDisplay display(WindowFraming::ByWindowManager);
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = packageWithEvents(
        session, {{QStringLiteral("Swim"), CalendarDate(2025, 1, 6, 7, 0), CalendarDate(2025, 1, 6, 8, 0)}});
    const QString store = QDir(year).filePath(QStringLiteral("calendar.xml"));
    const SavedSwim before = savedSwim(year);
    ASSERT_TRUE(before.shadow.isValid());
    const XDoTool tool(display.name());
    const QString window = openForReturningUser(session, tool, year, display.name(), QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(tool.caughtUp(window));
    const auto keys = [&](const QStringList &pressed) {
        for (const QString &key : pressed)
            tool.key(key);
        EXPECT_TRUE(tool.caughtUp(window));
    };
    const auto activeIs = [&](const QString &titlePattern) {
        return Polling::until([&] {
            return tool.windowName(tool.activeWindow()).contains(QRegularExpression(titlePattern));
        });
    };
    const auto saved = [&] {
        EXPECT_TRUE(savePressWritesAgain(tool, store));
        return savedSwim(year);
    };

    keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("F6")});
    ASSERT_TRUE(activeIs(QStringLiteral("^Event"))) << "the keyboard is in the event pane";
    // The title, the start date's three sections, the start time.
    keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
          QStringLiteral("Tab")});
    tool.type(QStringLiteral("0930"));
    keys({QStringLiteral("Tab"), QStringLiteral("shift+Tab")});
    tool.type(QStringLiteral("45"));
    keys({QStringLiteral("ctrl+z"), QStringLiteral("ctrl+z")});
    EXPECT_EQ(saved().start, before.start) << "the typing, then the new time undone";
    keys({QStringLiteral("ctrl+shift+z")});
    EXPECT_EQ(saved().start, CalendarDate(2025, 1, 6, 9, 30)) << "the new time again, not what was typed after";

    keys({QStringLiteral("F6")});
    ASSERT_TRUE(activeIs(QStringLiteral("^Year")));
    keys({QStringLiteral("F6"), QStringLiteral("Right")});
    ASSERT_TRUE(activeIs(QStringLiteral("^Event")));
    // The font, its size, the four alignments, the shadow, its colour.
    for (int field = 0; field < 8; ++field)
        tool.key(QStringLiteral("Tab"));
    keys({QStringLiteral("space")});
    ASSERT_TRUE(activeIs(QStringLiteral("^Select Color"))) << "the colour panel has the keyboard";
    tool.type(QStringLiteral("#cc0000"));
    keys({QStringLiteral("Return"), QStringLiteral("Escape")});
    ASSERT_TRUE(activeIs(QStringLiteral("^Event")));
    keys({QStringLiteral("Escape")});
    ASSERT_TRUE(activeIs(QStringLiteral("^Year"))) << "back in the document";
    QColor typed(0xcc, 0, 0);
    typed.setAlpha(before.shadow.alpha());
    const SavedSwim coloured = saved();
    EXPECT_EQ(coloured.shadow, typed);
    EXPECT_EQ(coloured.start, CalendarDate(2025, 1, 6, 9, 30));

    keys({QStringLiteral("ctrl+z")});
    const SavedSwim undone = saved();
    EXPECT_EQ(undone.shadow, before.shadow) << "one step for the typed colour";
    EXPECT_EQ(undone.start, CalendarDate(2025, 1, 6, 9, 30));
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
}
