#include "EventPackage.h"
#include "ReturningUser.h"
#include "ScreenPicture.h"

#include "document/DocumentConstants.h"
#include "support/GeometryPrinting.h"
#include "support/PackageSettings.h"

namespace {

// Three timed events of January, one with a title longer than a narrow
// list shows.
QString timedEventsPackage(const ProgramSession &session)
{
    return packageWithEvents(session, {{QStringLiteral("Swim in the lake with the whole family"),
                                        CalendarDate(2025, 1, 6, 7, 0), CalendarDate(2025, 1, 6, 8, 0)},
                                       {QStringLiteral("Run"), CalendarDate(2025, 1, 7, 18, 0),
                                        CalendarDate(2025, 1, 7, 19, 0)},
                                       {QStringLiteral("Dentist"), CalendarDate(2025, 1, 8, 9, 0),
                                        CalendarDate(2025, 1, 8, 9, 30)}});
}

QString settingsFileOf(const QString &package)
{
    return QDir(package).filePath(DocumentSettingsFileName);
}

// Ctrl+S in `window` and that the document's settings file was written
// after it; then Ctrl+Q and the program's end.
bool savedThenQuit(const XDoTool &tool, const QString &window, ProgramSession &session, const QString &package)
{
    tool.focus(window);
    const bool saved = savePressWritesAgain(tool, settingsFileOf(package));
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
    return saved;
}

bool isText(const QImage &screen, int x, int y)
{
    return qGray(screen.pixel(x, y)) < 110;
}

// How the event list at the window's right shows its columns, from the
// screen: where the rows' text ends on the right (the end column's times,
// right-aligned in it), and whether a horizontal scroll bar (its arrows)
// stands under the rows.
struct ListOnScreen
{
    int textRight = -1;
    bool scrolls = false;
};

ListOnScreen listOnScreen(const QImage &screen, const QRect &contents, int listWidth)
{
    // The rows lie below the toolbar and the header; the scroll bar above
    // the bar at the window's foot.
    constexpr int RowsTop = 106;
    constexpr int RowsBottom = 200;
    constexpr int FootBar = 31;
    constexpr int ScrollBar = 20;
    ListOnScreen list;
    const int left = contents.right() - listWidth + 8;
    for (int x = left; x <= contents.right(); ++x) {
        for (int y = contents.top() + RowsTop; y <= contents.top() + RowsBottom; ++y)
            if (isText(screen, x, y))
                list.textRight = x;
        for (int y = contents.bottom() - FootBar - ScrollBar; y <= contents.bottom() - FootBar; ++y)
            list.scrolls = list.scrolls || isText(screen, x, y);
    }
    return list;
}

// The columns take the list's width: the times of the end column end at
// its right edge, and nothing scrolls.
::testing::AssertionResult columnsFillTheList(const QString &screenFile, const QRect &contents, int listWidth)
{
    ListOnScreen list;
    const bool filled = Polling::until([&] {
        list = listOnScreen(screenPicture(screenFile), contents, listWidth);
        return !list.scrolls && list.textRight >= contents.right() - 12;
    });
    if (filled)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the rows' text ends " << contents.right() - list.textRight
                                         << " pixels left of the list's edge"
                                         << (list.scrolls ? ", and a scroll bar shows" : "");
}

} // namespace

// Under a window manager: the list's divider dragged to make the list 510
// pixels wide, then Ctrl+S on the document, whose content is unchanged:
// the settings keep the width. Opened in a fresh program, the columns fill
// the list as they did; so they do after Ctrl+Alt+E twice (the list
// collapsed and opened again), and after the divider is dragged once more
// and the list collapsed and opened again.
TEST(Program, AListWidenedAndSavedUneditedComesBackFilledByItsColumnsAfterARestartACollapseAndADrag)
{
    const FramedDisplay display(WindowFraming::ByWindowManager);
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = timedEventsPackage(session);
    const XDoTool tool(display.name());
    QString window = openForReturningUser(session, tool, year, display.name(), QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(tool.caughtUp(window));
    const auto dragDivider = [&](int listWidth, int by) {
        const QRect contents = windowOnScreen(display.name(), window).contents;
        tool.drag(window, QPoint(contents.width() - listWidth - 4, contents.height() / 2), QPoint(by, 0));
        EXPECT_TRUE(tool.caughtUp(window));
    };
    const auto collapseAndExpand = [&] {
        tool.key(QStringLiteral("ctrl+alt+e"));
        EXPECT_TRUE(tool.caughtUp(window));
        tool.key(QStringLiteral("ctrl+alt+e"));
        EXPECT_TRUE(tool.caughtUp(window));
    };
    dragDivider(300, -210);
    EXPECT_TRUE(columnsFillTheList(display.screenFile(), windowOnScreen(display.name(), window).contents, 510));
    ASSERT_TRUE(savedThenQuit(tool, window, session, year)) << "Save writes the settings of an unedited document";
    const std::optional<QVariantMap> saved = packageSettings(year);
    ASSERT_TRUE(saved);
    ASSERT_NEAR(saved->value(OVDocumentEventTableWidth).toDouble(), 510, 2);

    session.start({year}, display.name());
    window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(tool.focus(window));
    const QRect contents = windowOnScreen(display.name(), window).contents;
    EXPECT_TRUE(columnsFillTheList(display.screenFile(), contents, 510)) << "opened again";
    collapseAndExpand();
    EXPECT_TRUE(columnsFillTheList(display.screenFile(), contents, 510)) << "collapsed and opened again";
    dragDivider(510, -40);
    collapseAndExpand();
    EXPECT_TRUE(columnsFillTheList(display.screenFile(), contents, 550)) << "dragged, collapsed and opened again";
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
}

// A window moved by the user, then saved with Ctrl+S and opened again ten
// times, each time in a fresh program: its contents stand where they stood,
// under a window manager (whose frame adds a title bar) and without one.
TEST(Program, AWindowSavedAndOpenedAgainTenTimesStaysWhereItWasLeft)
{
    for (const WindowFraming framing : {WindowFraming::ByWindowManager, WindowFraming::None}) {
        SCOPED_TRACE(describe(framing));
        const FramedDisplay display(framing);
        ASSERT_TRUE(display.isRunning());
        ProgramSession session;
        const QString year = timedEventsPackage(session);
        const XDoTool tool(display.name());
        pastTheFirstRun(session);
        const auto opened = [&] {
            session.start({year}, display.name());
            const QString window = tool.waitForWindow(QStringLiteral("^Year"));
            // A window manager announces its frame once it has framed the window.
            if (!window.isEmpty() && framing == WindowFraming::ByWindowManager) {
                EXPECT_TRUE(Polling::until([&] {
                    return !windowProperty(display.name(), window, QStringLiteral("_NET_FRAME_EXTENTS")).isEmpty();
                }));
            }
            EXPECT_TRUE(!window.isEmpty() && tool.caughtUp(window)) << session.state();
            return window;
        };
        QString window = opened();
        ASSERT_FALSE(window.isEmpty());
        tool.moveWindow(window, QPoint(150, 110));
        ASSERT_TRUE(tool.caughtUp(window));
        const QRect left = windowOnScreen(display.name(), window).contents;
        ASSERT_NE(left.topLeft(), QPoint(0, 0));
        ASSERT_TRUE(savedThenQuit(tool, window, session, year));
        for (int round = 1; round <= 10; ++round) {
            SCOPED_TRACE(round);
            window = opened();
            ASSERT_FALSE(window.isEmpty());
            EXPECT_EQ(windowOnScreen(display.name(), window).contents, left);
            ASSERT_TRUE(savedThenQuit(tool, window, session, year));
        }
    }
}
