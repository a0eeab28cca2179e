#include "ProgramSession.h"
#include "ScreenPicture.h"

#include "GridPages.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/DocumentPackage.h"
#include "elements/items/ItemConstants.h"
#include "elements/items/DisplayItem.h"
#include "model/OVManagedObjectContext.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "support/PaperFit.h"

#include <cstdlib>

namespace {

const QColor Marker(255, 0, 0);

constexpr int MarkerSide = 40;
constexpr int MarkerTolerance = 2;

// A calendar of 2025 on letter paper, one month grid a page, saved as a
// package shown at `zoom` percent; a red square marks the first page's
// bottom-right corner.
QString yearPackage(const ProgramSession &session, const QString &name, double zoom = 100)
{
    GridPages year({CalendarDate(2025, 1, 1), 12, QSizeF(576, 756), std::nullopt});
    fitLayoutToPaper(year.layout(), QPageSize::Letter);
    CalendarLayout &layout = year.layout();
    layout.setCurrentPage(0);
    layout.setScale(zoom);
    auto *corner = year.document().managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
    layout.addDisplayItemsObject(corner, CalendarLayout::PageScope::CurrentPage);
    corner->setupAfterInsert();
    corner->setX(float(layout.width() - MarkerSide));
    corner->setY(float(layout.height() - MarkerSide));
    corner->setWidth(MarkerSide);
    corner->setHeight(MarkerSide);
    corner->setFillMode(DisplayItem::SolidFill);
    corner->setFillColor(Marker);
    const QString path = session.work(name + QStringLiteral(".orvane"));
    EXPECT_FALSE(DocumentPackage::saveAs(year.document(), path).has_value());
    return path;
}

// The marker's pixels inside `area` of the screen, as one rectangle.
QRect markerIn(const QImage &screen, const QRect &area)
{
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (screen.pixelColor(x, y) == Marker)
                found |= QRect(x, y, 1, 1);
    return found;
}

// Waits until the marker shows about `side` pixels wide on the screen (its
// edge is drawn over and blended); the width it shows last.
int waitForMarkerWidth(const QString &screenFile, const QRect &area, int side)
{
    int shown = 0;
    Polling::until([&] {
        shown = markerIn(screenPicture(screenFile), area).width();
        return std::abs(shown - side) <= MarkerTolerance;
    });
    return shown;
}

} // namespace

// The zoom keys as a keyboard sends them: Shift+minus arrives as underscore
// and the keypad's keys with their own codes. Each press is one zoom step,
// seen in the size the page's marker takes on the screen.
TEST(Program, EachZoomKeyPressZoomsThePageOneStep)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const XDoTool tool(display.name());
    session.start({yearPackage(session, QStringLiteral("Year"), 50)}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(firstRunWindowShown(tool));
    ASSERT_TRUE(tool.focus(window));
    const QRect shown = tool.windowGeometry(window);
    ASSERT_NEAR(waitForMarkerWidth(display.screenFile(), shown, MarkerSide / 2), MarkerSide / 2, MarkerTolerance);
    // Every other press goes back, so a press taken twice lands elsewhere.
    const struct
    {
        const char *keys;
        int zoom;
    } presses[]{{"ctrl+minus", 25},       {"ctrl+plus", 50},     {"ctrl+shift+minus", 25},
                {"ctrl+equal", 50},       {"ctrl+KP_Subtract", 25}, {"ctrl+KP_Add", 50}};
    for (const auto &press : presses) {
        SCOPED_TRACE(press.keys);
        tool.key(QLatin1String(press.keys));
        const int side = MarkerSide * press.zoom / 100;
        EXPECT_NEAR(waitForMarkerWidth(display.screenFile(), shown, side), side, MarkerTolerance);
    }
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_FALSE(session.standardError().contains(QLatin1String("Ambiguous"))) << session.standardError().toStdString();
}

// The first run's note comes up over the new window and takes the keyboard.
// The user clicks the window's title bar to go back to it: End then scrolls
// the page to its end, at the zoom it had, as the page has the keyboard.
TEST(Program, BackFromTheFirstRunNoteTheWindowsKeysGoToThePage)
{
    const FramedDisplay display(WindowFraming::ByWindowManager);
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const XDoTool tool(display.name());
    session.start({yearPackage(session, QStringLiteral("Year"))}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_FALSE(tool.waitForWindow(QLatin1Char('^') + ovString(QStringLiteral("ImageMoverTitle"))).isEmpty());
    ASSERT_TRUE(firstRunWindowShown(tool));
    tool.click(window, 300, -windowOnScreen(display.name(), window).frameExtents.top() / 2);
    ASSERT_TRUE(Polling::until([&] { return tool.focusedWindow() == window; })) << "the click brings it back";
    ASSERT_TRUE(tool.caughtUp(window));
    const QRect shown = windowOnScreen(display.name(), window).contents;
    ASSERT_TRUE(markerIn(screenPicture(display.screenFile()), shown).isEmpty()) << "the page's end is out of sight";
    tool.key(QStringLiteral("End"));
    // The page's bottom comes into sight at the zoom it had: the marker whole
    // from top to bottom, its right edge perhaps still beyond the view's.
    QRect marker;
    Polling::until([&] {
        marker = markerIn(screenPicture(display.screenFile()), shown);
        return std::abs(marker.height() - MarkerSide) <= MarkerTolerance;
    });
    EXPECT_NEAR(marker.height(), MarkerSide, MarkerTolerance);
    EXPECT_LE(marker.width(), MarkerSide + MarkerTolerance);
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
}

// End and Shift+End bring the page's last points into sight, in the window
// as it opens and made larger and zoomed in.
TEST(Program, EndAndShiftEndShowThePagesBottomRightCornerInsideTheWindow)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = yearPackage(session, QStringLiteral("Year"));
    const XDoTool tool(display.name());
    session.start({year}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    // The first run's welcome note comes up beside the window first.
    ASSERT_TRUE(firstRunWindowShown(tool));
    const struct
    {
        QSize size;
        int zoomSteps;
    } cases[]{{QSize(900, 700), 0}, {QSize(1100, 900), 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size.width());
        tool.resizeWindow(window, c.size);
        tool.focus(window);
        // A click on the page gives it the keyboard.
        tool.click(window, 200, 300);
        for (int step = 0; step < c.zoomSteps; ++step)
            tool.key(QStringLiteral("ctrl+plus"));
        tool.key(QStringLiteral("End"));
        tool.key(QStringLiteral("shift+End"));
        ASSERT_TRUE(tool.caughtUp(window));
        const QRect shown = tool.windowGeometry(window);
        // Seen once drawn.
        QRect marker;
        Polling::until([&] {
            marker = markerIn(screenPicture(display.screenFile()), shown);
            return marker.width() >= 30 && marker.height() >= 30;
        });
        ASSERT_FALSE(marker.isEmpty()) << "the page's corner is out of sight";
        EXPECT_GE(marker.width(), 30);
        EXPECT_GE(marker.height(), 30);
        // Home brings the page's top back: the corner leaves the view.
        tool.key(QStringLiteral("Home"));
        EXPECT_TRUE(Polling::until([&] { return markerIn(screenPicture(display.screenFile()), shown).isEmpty(); }));
    }
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
}

namespace {

// The program with two documents given at launch and a third made with
// Ctrl+N in the second, each window of the content size `size`.
class ThreeDocumentWindows
{
public:
    ThreeDocumentWindows(WindowFraming framing, const QSize &size)
        : framing(framing)
        , display(framing)
        , tool(display.name())
    {
        UserSettings settings(QDir(session.environment().value(QStringLiteral("XDG_CONFIG_HOME")))
                                  .filePath(QStringLiteral("Orvane/Orvane.conf")),
                              QSettings::NativeFormat);
        settings.setObject(QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height()),
                           LastClosedDocumentWindowSize);
    }
    ~ThreeDocumentWindows()
    {
        tool.key(QStringLiteral("ctrl+q"));
        // It ends, or asks first.
        QString question;
        Polling::until([&] {
            question = tool.waitForWindow(QStringLiteral("^Orvane$"), 1);
            return !session.isRunning() || !question.isEmpty();
        });
        if (!question.isEmpty()) {
            tool.focus(question);
            // Don't Save.
            tool.key(QStringLiteral("alt+d"));
        }
        session.waitForExit();
    }
    ThreeDocumentWindows(const ThreeDocumentWindows &) = delete;
    ThreeDocumentWindows &operator=(const ThreeDocumentWindows &) = delete;

    // In the order they were opened.
    void open()
    {
        ASSERT_TRUE(display.isRunning());
        session.start({yearPackage(session, QStringLiteral("First")), yearPackage(session, QStringLiteral("Second"))},
                      display.name());
        const QString first = tool.waitForWindow(QStringLiteral("^First"));
        const QString second = tool.waitForWindow(QStringLiteral("^Second"));
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(second.isEmpty());
        ASSERT_TRUE(firstRunWindowShown(tool));
        ASSERT_TRUE(tool.focus(second));
        tool.key(QStringLiteral("ctrl+n"));
        const QString untitled = waitPastYearQuestion(tool, QStringLiteral("^Untitled"));
        ASSERT_FALSE(untitled.isEmpty());
        ASSERT_TRUE(tool.caughtUp(untitled));
        // A window manager announces its frame once it has framed the window.
        if (framing == WindowFraming::ByWindowManager) {
            ASSERT_TRUE(Polling::until([&] {
                return !windowProperty(display.name(), untitled, QStringLiteral("_NET_FRAME_EXTENTS")).isEmpty();
            }));
        }
        windows = {first, second, untitled};
    }

    const WindowFraming framing;
    const FramedDisplay display;
    ProgramSession session;
    const XDoTool tool;
    QStringList windows;
};

} // namespace

// Each new window's frame, title bar included, steps down and right from the
// front window's by the same amount, enough to leave the title bar behind it
// in sight; the first stands at the screen's top-left.
TEST(Program, EachNewWindowsFrameStepsDownAndRightFromTheFrontOnesLeavingItsTitleBarInSight)
{
    for (const WindowFraming framing : {WindowFraming::None, WindowFraming::ByWindowManager}) {
        SCOPED_TRACE(describe(framing));
        ThreeDocumentWindows program(framing, QSize(700, 500));
        ASSERT_NO_FATAL_FAILURE(program.open());
        QList<QRect> frames;
        for (const QString &window : std::as_const(program.windows))
            frames.append(windowOnScreen(program.display.name(), window).frame());
        const int titleBar = windowOnScreen(program.display.name(), program.windows.constFirst()).frameExtents.top();
        if (framing == WindowFraming::ByWindowManager) {
            ASSERT_GT(titleBar, 10) << "the window manager announces its frame";
        }
        EXPECT_EQ(frames[0].topLeft(), QPoint(0, 0));
        const QPoint step = frames[1].topLeft() - frames[0].topLeft();
        EXPECT_EQ(step.x(), step.y());
        EXPECT_GE(step.y(), std::max(titleBar, 1)) << "the title bar behind shows";
        EXPECT_EQ(frames[2].topLeft() - frames[1].topLeft(), step);
    }
}

// Windows nearly as large as the screen, so that a cascade step does not
// fit: two documents given at launch and a new one each get a place of their
// own, and each frame lies on the screen, title bar included.
TEST(Program, WindowsCascadeFromTheFrontOneWithTheirWholeFramesOnTheScreen)
{
    for (const WindowFraming framing : {WindowFraming::None, WindowFraming::ByWindowManager}) {
        SCOPED_TRACE(describe(framing));
        ThreeDocumentWindows program(framing, QSize(1260, 950));
        ASSERT_NO_FATAL_FAILURE(program.open());
        const QRect screen(0, 0, 1280, 1024);
        QList<QPoint> corners;
        for (const QString &window : std::as_const(program.windows)) {
            const QRect frame = windowOnScreen(program.display.name(), window).frame();
            EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
            EXPECT_FALSE(corners.contains(frame.topLeft())) << "on top of another window";
            corners.append(frame.topLeft());
        }
    }
}
