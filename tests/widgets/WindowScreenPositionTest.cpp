#include "support/GeometryPrinting.h"
#include "support/LogCapture.h"
#include "widgets/placement/ScreenLookup.h"
#include "widgets/placement/WindowScreenPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Two screens side by side, the second one lower, with a gap between them
// below the first; a third far away.
const QList<QRectF> Screens = {QRectF(0, 0, 1000, 800), QRectF(1000, 200, 800, 600), QRectF(5000, 0, 100, 100)};

TEST(ScreenLookupTest, FindsTheScreenUnderAPointWithHalfOpenEdges)
{
    const struct {
        QPointF point;
        qsizetype screen;
    } cases[] = {
        {{0, 0}, 0},
        {{999.5, 400}, 0},
        {{1000, 400}, 1}, // the seam belongs to the screen on its right
        {{1500, 100}, -1}, // above the lower screen
        {{1000, 799}, 1},
        {{500, 800}, -1}, // the first screen's bottom edge is outside it
        {{5050, 50}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << ", " << c.point.y());
        EXPECT_EQ(indexOfScreenFrameWithPoint(Screens, c.point), c.screen);
    }
}

TEST(ScreenLookupTest, FindsTheScreenSharingMostOfARectangleTheEarlierOnATie)
{
    const struct {
        QRectF rect;
        qsizetype screen;
    } cases[] = {
        {{900, 300, 300, 100}, 1}, // 200 wide on the second, 100 on the first
        {{900, 300, 200, 100}, 0}, // an even split
        {{1000, 0, 100, 100}, -1}, // touching the first screen's edge only
        {{4000, 0, 100, 100}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x() << ", " << c.rect.y());
        EXPECT_EQ(indexOfScreenFrameWithRect(Screens, c.rect), c.screen);
    }
}

TEST(ScreenLookupTest, LogsAPointOrRectangleOnNoScreen)
{
    const LogCapture log;
    EXPECT_EQ(screenWithPoint(QPointF(-500, -500)), nullptr);
    EXPECT_EQ(screenWithRect(QRectF(-500, -500, 10, 10)), nullptr);
    EXPECT_EQ(log.linesContaining(QStringLiteral("could not find screen with point {-500, -500}")).size(), 1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("could not find screen with rect {{-500, -500}, {10, 10}}")).size(), 1);
    EXPECT_EQ(screenWithPoint(QPointF(10, 10)), QGuiApplication::primaryScreen());
}

TEST(WindowScreenPositionTest, MovesAFrameFullyOntoTheArea)
{
    const QRectF area(0, 0, 1000, 800);
    const struct {
        const char *name;
        QRectF frame;
        QRectF expected;
    } cases[] = {
        {"inside, rounded down", {10.7, 20.2, 100, 50}, {10, 20, 100, 50}},
        {"20 off the right", {920, 100, 100, 50}, {892, 100, 100, 50}},
        {"off the left", {-30, 100, 100, 50}, {8, 100, 100, 50}},
        {"off the bottom", {100, 790, 100, 50}, {100, 742, 100, 50}},
        {"off the top and left", {-5, -5, 100, 50}, {8, 8, 100, 50}},
        {"wider than the area: centred", {-50, 100, 1201, 50}, {-101, 100, 1201, 50}},
        {"too little room for the spacing: centred", {-2, 100, 995, 50}, {2, 100, 995, 50}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowFrameMovedFullyOnScreen(c.frame, area), c.expected);
    }
}

TEST(WindowScreenPositionTest, KeepsTheWindowsOwnGapWhenAskedTo)
{
    const QRectF area(0, 0, 1000, 800);
    // 30 from the left edge, 60 from the top: a taller version of it sticks
    // out at the bottom and right and comes back with the same gaps.
    const QRectF window(30, 60, 100, 100);
    const QRectF grown(30, 60, 1000, 760);
    EXPECT_EQ(windowFrameMovedFullyOnScreen(QRectF(950, 750, 100, 100), area, ScreenSpacing::currentGapOf(window)),
              QRectF(870, 640, 100, 100));
    // A window already partly off screen has no gap of its own: the default.
    const QRectF partlyOff(-10, 60, 100, 100);
    EXPECT_EQ(windowFrameMovedFullyOnScreen(QRectF(950, 100, 100, 100), area, ScreenSpacing::currentGapOf(partlyOff)),
              QRectF(892, 100, 100, 100));
    // A gap too wide for the new frame centres it.
    EXPECT_EQ(windowFrameMovedFullyOnScreen(QRectF(-10, 0, 960, 100), area,
                                            ScreenSpacing::currentGapOf(QRectF(400, 300, 100, 100))),
              QRectF(20, 0, 960, 100));
    EXPECT_EQ(computeCurrentSpacing(grown, ScreenAxis::Horizontal, area), DefaultScreenSpacing);
    EXPECT_EQ(computeCurrentSpacing(window, ScreenAxis::Horizontal, area), 30);
    EXPECT_EQ(computeCurrentSpacing(window, ScreenAxis::Vertical, area), 60);
    EXPECT_EQ(computeCurrentSpacing(QRectF(2000, 60, 100, 100), ScreenAxis::Vertical, area), DefaultScreenSpacing);
}

TEST(WindowScreenPositionTest, PutsAWindowAtTheStandardPlaces)
{
    const QRectF screen(0, 0, 1000, 800);
    const QRectF window(3, 4, 301, 201);
    EXPECT_EQ(windowFrameCenteredOnScreen(window, screen, ScreenPlace::Centre), QRectF(349, 299, 301, 201));
    EXPECT_EQ(windowFrameCenteredOnScreen(window, screen, ScreenPlace::NearTop), QRectF(349, 140, 301, 201));
    EXPECT_EQ(windowFrameCenteredOnScreen(window, screen, ScreenPlace::NearBottom), QRectF(349, 459, 301, 201));
    EXPECT_EQ(windowFrameCenteredOnScreen(window, screen, ScreenPlace(7)), window);
}

TEST(WindowScreenPositionTest, PlacesARealWindowOnTheScreenThere)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(200, 100);
    window.move(screen.right() - 50, screen.top() + 40);
    moveFullyOnScreenWithPoint(window, screen.center());
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(screen.right() + 1 - 8 - window.frameGeometry().width(),
                                                       screen.top() + 40));

    // A point on no screen leaves the window where it is.
    const QPoint before = window.frameGeometry().topLeft();
    const LogCapture log;
    moveFullyOnScreenWithPoint(window, QPointF(-5000, -5000));
    EXPECT_EQ(window.frameGeometry().topLeft(), before);

    centerOnScreen(window, nullptr, ScreenPlace::NearTop);
    EXPECT_EQ(window.frameGeometry().top(), QGuiApplication::primaryScreen()->geometry().top() + 140);
}

} // namespace
