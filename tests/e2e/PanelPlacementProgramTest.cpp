#include "MonthGridPackage.h"
#include "ScreenPicture.h"
#include "WindowProperties.h"

namespace {

constexpr qreal FadedOpacity = 0.15;

// The program under a window manager with a calendar open and its panel
// dragged over the middle of the document's window, where sheets open.
// Nothing else goes on on the display while a sheet is up: what changes
// comes from the program on its own.
class PanelOverSheets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isRunning());
        session.start({monthGridPackage(session, QStringLiteral("Year"))}, display.name());
        document = tool.waitForWindow(QStringLiteral("^Year"));
        panel = tool.waitForWindow(QStringLiteral("^Calendar"));
        ASSERT_FALSE(document.isEmpty()) << session.state();
        ASSERT_FALSE(panel.isEmpty());
        // The first run's welcome note comes up beside the window first.
        ASSERT_TRUE(firstRunWindowShown(tool));
        const QRect shown = tool.windowGeometry(document);
        tool.moveWindow(panel, shown.center() - QPoint(150, 80));
        ASSERT_TRUE(tool.focus(document));
        ASSERT_EQ(windowOpacity(display.name(), panel), 1.0);
    }

    qreal panelOpacityReaching(qreal expected) { return waitForOpacity(display.name(), panel, expected); }

    const FramedDisplay display{WindowFraming::ByWindowManager};
    ProgramSession session;
    const XDoTool tool{display.name()};
    QString document;
    QString panel;
};

} // namespace

TEST_F(PanelOverSheets, ThePrintSheetFadesThePanelAndClosingItBringsThePanelBack)
{
    tool.key(QStringLiteral("ctrl+p"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Print")).isEmpty());
    EXPECT_NEAR(panelOpacityReaching(FadedOpacity), FadedOpacity, 0.01);
    tool.key(QStringLiteral("Escape"));
    EXPECT_EQ(panelOpacityReaching(1.0), 1.0);
    tool.focus(document);
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0);
}

// Shift and Control held down as a hand holds them, while the go-to-date
// sheet has the keyboard: the faded panel shows fully while both are held
// and fades again when they are let go.
TEST_F(PanelOverSheets, HoldingShiftAndControlShowsAFadedPanelFully)
{
    tool.key(QStringLiteral("ctrl+shift+t"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Go to Date")).isEmpty());
    ASSERT_NEAR(panelOpacityReaching(FadedOpacity), FadedOpacity, 0.01);
    tool.holding(QStringLiteral("shift+ctrl"), [&] { EXPECT_EQ(panelOpacityReaching(1.0), 1.0); });
    EXPECT_NEAR(panelOpacityReaching(FadedOpacity), FadedOpacity, 0.01);
    tool.key(QStringLiteral("Escape"));
    EXPECT_EQ(panelOpacityReaching(1.0), 1.0);
}

TEST_F(PanelOverSheets, TheQuitQuestionAboutUnsavedChangesFadesThePanel)
{
    // A text box: the calendar has changes to save.
    tool.key(QStringLiteral("ctrl+alt+t"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty());
    // The first run's note bears the program's name too.
    const QStringList notes = tool.windows(QStringLiteral("^Orvane$"));
    tool.key(QStringLiteral("ctrl+q"));
    const QString question = tool.waitForWindowBesides(QStringLiteral("^Orvane$"), notes);
    ASSERT_FALSE(question.isEmpty());
    EXPECT_NEAR(panelOpacityReaching(FadedOpacity), FadedOpacity, 0.01);
    // Cancel: the quit is off, the calendar stays open and the panel comes back.
    tool.focus(question);
    tool.key(QStringLiteral("Escape"));
    EXPECT_EQ(panelOpacityReaching(1.0), 1.0);
}

// Window > New Inspector beside the first panel, which opens by the
// screen's right edge: the new panel's frame stands one cascade step below
// the front one's and is moved back left to lie wholly on the screen,
// whether a window manager frames the panels or not.
TEST(Program, ANewInspectorCascadesFromTheFrontPanel)
{
    const QRect screen(0, 0, 1280, 1024);
    for (const WindowFraming framing : {WindowFraming::None, WindowFraming::ByWindowManager}) {
        SCOPED_TRACE(describe(framing));
        const FramedDisplay display(framing);
        ASSERT_TRUE(display.isRunning());
        ProgramSession session;
        const XDoTool tool(display.name());
        session.start({monthGridPackage(session, QStringLiteral("Year"))}, display.name());
        const QString document = tool.waitForWindow(QStringLiteral("^Year"));
        const QString front = tool.waitForWindow(QStringLiteral("^Calendar"));
        ASSERT_FALSE(document.isEmpty()) << session.state();
        ASSERT_FALSE(front.isEmpty());
        ASSERT_TRUE(firstRunWindowShown(tool));
        ASSERT_TRUE(tool.focus(document));
        tool.key(QStringLiteral("alt+w"));
        tool.key(QStringLiteral("n"));
        Polling::until([&] { return tool.windows(QStringLiteral("^Calendar")).size() >= 2; });
        QStringList panels = tool.windows(QStringLiteral("^Calendar"));
        ASSERT_EQ(panels.size(), 2);
        panels.removeOne(front);
        // Placed once the program and the window manager are done with it.
        QRect frontShown;
        QRect newShown;
        EXPECT_TRUE(Polling::until([&] {
            frontShown = tool.windowGeometry(front);
            newShown = tool.windowGeometry(panels.constFirst());
            return newShown.top() - frontShown.top() == 20;
        })) << newShown.top() - frontShown.top();
        EXPECT_GT(newShown.left(), frontShown.left());
        EXPECT_LE(newShown.right(), screen.right() - 8);
        tool.focus(document);
        tool.key(QStringLiteral("ctrl+q"));
        EXPECT_EQ(session.waitForExit(), 0);
    }
}
