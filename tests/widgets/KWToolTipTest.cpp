/*
 * Tests a small text window that stands beside the pointer and follows it while it has text to
 * show. Setting a text sizes and places the window, an empty text hides it, and the same text
 * again changes nothing. Most checks compare the window's geometry with the pointer's place; the
 * last one renders the view and looks at its card and ink.
 */
#include "support/RenderOutput.h"
#include "widgets/tooltip/KWToolTip.h"
#include "widgets/tooltip/KWToolTipView.h"
#include "widgets/tooltip/KWToolTipWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QRect visibleArea()
{
    // Points in the tests are counted from this area's corner, which need not be (0, 0) when a
    // panel or menu bar takes room on the screen.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(KWToolTipTest, ShowsItsTextInAWindowByThePointerSizedToTheText)
{
    // The pointer is placed first, because the tip takes its position from it as it is built.
    QCursor::setPos(visibleArea().topLeft() + QPoint(100, 100));
    KWToolTip tip(QStringLiteral("120.5 pt x 40 pt"));
    ASSERT_TRUE(tip.isShown());
    EXPECT_TRUE(tip.window().isVisible());
    EXPECT_EQ(tip.string(), QStringLiteral("120.5 pt x 40 pt"));
    const QSizeF text = tip.attributedStringSize();
    EXPECT_GT(text.width(), 40);
    // 10 is added across and 6 down before rounding up, so a text 41.2 wide gets a window of 52,
    // never one too narrow.
    EXPECT_EQ(tip.window().size(), QSize(int(std::ceil(text.width() + 10)), int(std::ceil(text.height() + 6))));
    // The window's corner stands 12 right of and 12 below the pointer.
    EXPECT_EQ(tip.window().geometry().topLeft(), visibleArea().topLeft() + QPoint(112, 112));
}

TEST(KWToolTipTest, StaysFourPointsInsideTheVisibleAreaNearItsEdges)
{
    const QRect area = visibleArea();
    // Five points from the corner, the usual offset of 12 would put the window outside the area,
    // so it has to be pushed back.
    QCursor::setPos(area.bottomRight() - QPoint(5, 5));
    KWToolTip tip(QStringLiteral("45°"));
    const QRect frame = tip.window().geometry();
    EXPECT_EQ(frame.right(), area.right() - 4);
    EXPECT_EQ(frame.bottom(), area.bottom() - 4);
}

TEST(KWToolTipTest, TheSameTextAgainLeavesTheWindowWhereItIs)
{
    QCursor::setPos(visibleArea().topLeft() + QPoint(100, 100));
    KWToolTip tip(QStringLiteral("12 pt"));
    // Moved away by hand, so that a new placing would show. The same text leaves it at (300, 200);
    // a changed text brings it back to the pointer.
    tip.window().move(300, 200);
    tip.setString(QStringLiteral("12 pt"));
    EXPECT_EQ(tip.window().pos(), QPoint(300, 200));
    tip.setString(QStringLiteral("13 pt"));
    EXPECT_EQ(tip.window().pos(), visibleArea().topLeft() + QPoint(112, 112));
}

TEST(KWToolTipTest, AnEmptyTextHidesItAndStopsFollowingANewTextStartsAgain)
{
    KWToolTip tip;
    EXPECT_FALSE(tip.isShown());
    tip.setString(QStringLiteral("90°"));
    tip.setString(QString());
    EXPECT_FALSE(tip.isShown());
    EXPECT_FALSE(tip.window().isVisible());
    tip.setAttributedString(AttributedString(QStringLiteral("91°")));
    EXPECT_TRUE(tip.isShown());
    EXPECT_TRUE(tip.window().isVisible());
}

TEST(KWToolTipTest, FollowsThePointerOnTheEventLoop)
{
    const QPoint origin = visibleArea().topLeft();
    QCursor::setPos(origin + QPoint(100, 100));
    KWToolTip tip(QStringLiteral("30%"));
    QCursor::setPos(origin + QPoint(200, 150));
    // The wait ends as soon as the window has followed; the 20 seconds are just an upper limit for
    // slow machines.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.window().pos() == origin + QPoint(212, 162); }, 20000));
    // Hidden, it stays put.
    tip.setString(QString());
    QCursor::setPos(origin + QPoint(50, 50));
    // Three tracking intervals give a tip that still followed the pointer time to move.
    QTest::qWait(3 * KWToolTip::MouseTrackingInterval);
    EXPECT_EQ(tip.window().pos(), origin + QPoint(212, 162));
}

TEST(KWToolTipTest, DrawsTheTextCentredOnAPaleYellowCard)
{
    KWToolTip tip(QStringLiteral("WWWW"));
    const QSize size = tip.view().size();
    QImage picture(size, QImage::Format_ARGB32);
    // A transparent ground lets the card's own alpha be read: 204 of 255 is 80 per cent.
    picture.fill(Qt::transparent);
    tip.view().render(&picture);
    keepRendering(picture, QStringLiteral("tooltip"));

    // Inside the edge line but still clear of the text.
    const QColor card = picture.pixelColor(2, 2);
    EXPECT_EQ(card.red(), 255);
    EXPECT_NEAR(card.green(), 253, 1);
    EXPECT_NEAR(card.blue(), 201, 1);
    EXPECT_NEAR(card.alpha(), 204, 1);
    // The edge is a faint grey line, barely there.
    EXPECT_LT(picture.pixelColor(0, size.height() / 2).alpha(), 40);

    QImage onWhite(size, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    // The card is laid over white to measure the ink on an opaque picture. The temporary painter
    // ends with this statement, before the picture is read.
    QPainter(&onWhite).drawImage(0, 0, picture);
    const QRect ink = inkBounds(onWhite);
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.center().x(), size.width() / 2.0, 2);
    EXPECT_NEAR(ink.center().y(), size.height() / 2.0, 3);
    EXPECT_GE(ink.left(), 4);
}

} // namespace
