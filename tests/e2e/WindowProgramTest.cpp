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
int waitForMarkerWidth(const VirtualDisplay &display, const QRect &area, int side)
{
    QElapsedTimer timer;
    timer.start();
    int shown = 0;
    do {
        shown = markerIn(screenPicture(display.screenFile()), area).width();
        if (std::abs(shown - side) <= MarkerTolerance)
            break;
        QThread::msleep(100);
    } while (timer.elapsed() < 3000);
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
    ASSERT_FALSE(window.isEmpty());
    QThread::msleep(1500);
    tool.focus(window);
    const QRect shown = tool.windowGeometry(window);
    ASSERT_NEAR(waitForMarkerWidth(display, shown, MarkerSide / 2), MarkerSide / 2, MarkerTolerance);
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
        EXPECT_NEAR(waitForMarkerWidth(display, shown, side), side, MarkerTolerance);
    }
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(20000), 0);
    EXPECT_FALSE(session.standardError().contains(QLatin1String("Ambiguous"))) << session.standardError().toStdString();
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
    ASSERT_FALSE(window.isEmpty());
    // The first run's welcome note comes up beside the window first.
    QThread::msleep(1500);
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
        QThread::msleep(500);
        const QRect shown = tool.windowGeometry(window);
        const QRect marker = markerIn(screenPicture(display.screenFile()), shown);
        ASSERT_FALSE(marker.isEmpty()) << "the page's corner is out of sight";
        EXPECT_GE(marker.width(), 30);
        EXPECT_GE(marker.height(), 30);
        // Home brings the page's top back: the corner leaves the view.
        tool.key(QStringLiteral("Home"));
        QThread::msleep(300);
        EXPECT_TRUE(markerIn(screenPicture(display.screenFile()), shown).isEmpty());
    }
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(20000), 0) << session.standardError().toStdString();
}

// Windows nearly as large as the screen, so that a cascade step does not
// fit: two documents given at launch and a new one each get a place of their
// own, and each frame lies on the screen, title bar included.
TEST(Program, WindowsCascadeFromTheFrontOneWithTheirWholeFramesOnTheScreen)
{
    for (const WindowFraming framing : {WindowFraming::None, WindowFraming::ByWindowManager}) {
        SCOPED_TRACE(describe(framing));
        const FramedDisplay display(framing);
        ASSERT_TRUE(display.isRunning());
        ProgramSession session;
        {
            UserSettings settings(QDir(session.environment().value(QStringLiteral("XDG_CONFIG_HOME")))
                                      .filePath(QStringLiteral("Orvane/Orvane.conf")),
                                  QSettings::NativeFormat);
            settings.setObject(QStringLiteral("{1260, 950}"), LastClosedDocumentWindowSize);
        }
        const XDoTool tool(display.name());
        session.start({yearPackage(session, QStringLiteral("First")), yearPackage(session, QStringLiteral("Second"))},
                      display.name());
        const QString first = tool.waitForWindow(QStringLiteral("^First"));
        const QString second = tool.waitForWindow(QStringLiteral("^Second"));
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(second.isEmpty());
        QThread::msleep(1500);
        tool.focus(second);
        tool.key(QStringLiteral("ctrl+n"));
        // Late in the year a new calendar asks whether to start next year.
        if (const QString question = tool.waitForWindow(QStringLiteral("^Orvane$"), 2000); !question.isEmpty()) {
            tool.focus(question);
            tool.key(QStringLiteral("Return"));
        }
        const QString untitled = tool.waitForWindow(QStringLiteral("^Untitled"));
        ASSERT_FALSE(untitled.isEmpty());
        QThread::msleep(500);

        const QRect screen(0, 0, 1280, 1024);
        QList<QPoint> corners;
        for (const QString &window : {first, second, untitled}) {
            const QRect contents = tool.windowGeometry(window);
            EXPECT_TRUE(screen.contains(contents)) << contents.x() << "," << contents.y();
            if (framing == WindowFraming::ByWindowManager)
                EXPECT_GE(contents.top(), 10) << "room for the title bar above the contents";
            EXPECT_FALSE(corners.contains(contents.topLeft())) << "on top of another window";
            corners.append(contents.topLeft());
        }
        tool.key(QStringLiteral("ctrl+q"));
        if (const QString question = tool.waitForWindow(QStringLiteral("^Orvane$"), 3000); !question.isEmpty()) {
            tool.focus(question);
            // Don't Save.
            tool.key(QStringLiteral("alt+d"));
        }
        session.waitForExit(10000);
    }
}
