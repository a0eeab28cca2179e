#include "DisplayItemFixture.h"
#include "ElementPoints.h"

#include "model/CalendarImage.h"

#include <QCoreApplication>

TEST_F(DisplayItemTest, ANewElementIsAHundredPointSquareOnHalfPointsWithAPictureAndItsOwnGuid)
{
    const ElementGeometry &geometry = item->geometry();
    const QPointF expected[8] = {{10.5, 10.5}, {60.5, 10.5},  {110.5, 10.5}, {110.5, 60.5},
                                 {110.5, 110.5}, {60.5, 110.5}, {10.5, 110.5}, {10.5, 60.5}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        expectPoint(geometry.basePoint(i), expected[i]);
        expectPoint(geometry.visPoints()[size_t(i)], expected[i]);
    }
    EXPECT_EQ(geometry.visBounds(), QRectF(10.5, 10.5, 100, 100));
    EXPECT_EQ(geometry.visTestBounds(), QRectF(5.5, 5.5, 110, 110));
    ASSERT_NE(item->backgroundImage(), nullptr);
    EXPECT_EQ(item->backgroundImage()->displayItem(), item);
    EXPECT_TRUE(item->title().isEmpty());
    EXPECT_TRUE(item->redraw().cacheIsStale());

    EXPECT_FALSE(item->guid().isEmpty());
    EXPECT_NE(newItem()->guid(), item->guid());
    const QString guid = item->guid();
    item->setGuid(QStringLiteral("another"));
    EXPECT_EQ(item->guid(), guid) << "an element keeps the identity it was made with";
}

TEST_F(DisplayItemTest, TheTurnedPointsFollowTheRotationAboutTheCentre)
{
    item->setRotation(90);
    const ElementGeometry &geometry = item->geometry();
    expectPoint(geometry.visPoints()[0], QPointF(110.5, 10.5));
    expectPoint(geometry.visPoints()[2], QPointF(110.5, 110.5));
    EXPECT_NEAR(geometry.visBounds().width(), 100, 1e-4);
    EXPECT_EQ(item->maxYVisPoint(), 2);

    item->setRotation(45);
    EXPECT_NEAR(geometry.visPoints()[0].x(), 60.5, 1e-4) << "straight above the centre";
    EXPECT_LT(geometry.visPoints()[0].y(), 10.5);
    expectPoint(geometry.centerPoint(), QPointF(60.5, 60.5));
}

TEST_F(DisplayItemTest, ExtremeVisiblePointsAreTheFirstOnATieAndCornersRoundWithinTheRect)
{
    // Points 0, 6 and 7 share the smallest x, 0, 1 and 2 the smallest y.
    EXPECT_EQ(item->minXVisPoint(), 0);
    EXPECT_EQ(item->maxXVisPoint(), 2);
    EXPECT_EQ(item->minYVisPoint(), 0);
    EXPECT_EQ(item->maxYVisPoint(), 4);

    item->setCornerRadius(8);
    EXPECT_FLOAT_EQ(item->runtimeCornerRadiusForRect(QRectF(0, 0, 40, 10)), 5);
    EXPECT_FLOAT_EQ(item->runtimeCornerRadiusForRect(QRectF(0, 0, 40, 30)), 8);
}

TEST_F(DisplayItemTest, AChangeRecomputesAndRedrawsOnceATurnButUndoOnlyMarksTheCacheStale)
{
    item->setFillMode(DisplayItem::NoFill);
    item->setAlpha(0.5f);
    item->setShadowEnabled(true);
    EventLoopTurn::finish();
    EXPECT_EQ(redrawCount, 1) << "one notification for the turn's changes";

    // Undo recomputes the points of a turned element.
    settle();
    item->setRotation(90);
    item->setFillMode(DisplayItem::GradientFill);
    EventLoopTurn::finish();
    undoManager.undo();
    expectPoint(item->geometry().visPoints()[0], QPointF(10.5, 10.5));
    EXPECT_EQ(item->fillMode(), DisplayItem::NoFill);

    // A change that moves nothing marks the cache stale but asks for no
    // redraw of its own while it is undone.
    item->setFillMode(DisplayItem::SolidFill);
    EventLoopTurn::finish();
    redrawCount = 0;
    item->redraw().markCacheCurrent();
    undoManager.undo();
    EXPECT_TRUE(item->redraw().cacheIsStale());
    EventLoopTurn::finish();
    EXPECT_EQ(redrawCount, 0);
    EXPECT_EQ(item->fillMode(), DisplayItem::NoFill);
}

TEST_F(DisplayItemTest, TheRedrawArrivesOnceWhenTheRealEventLoopGoesRound)
{
    item->setFillMode(DisplayItem::NoFill);
    item->setFrameMode(2);
    EXPECT_EQ(redrawCount, 0) << "queued, not posted at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(redrawCount, 1);
    EXPECT_EQ(undoManager.undoActionName(), localizedUndoActionName("DisplayItemFrameModeActionName"));
}

TEST_F(DisplayItemTest, RedrawRequestsAreHeldBackAndIgnoredWhileReverting)
{
    {
        const NestingCounter::Scope quiet = item->redraw().suppressingNeedsDisplay();
        item->setFillMode(DisplayItem::NoFill);
        EventLoopTurn::finish();
        EXPECT_EQ(redrawCount, 0);
    }
    {
        // A move redraws the element from the cache it has.
        const auto moving = item->redraw().onlyMoving();
        settle();
        item->redraw().markCacheCurrent();
        item->setRotation(3);
        EventLoopTurn::finish();
        EXPECT_EQ(redrawCount, 1);
        EXPECT_FALSE(item->redraw().cacheIsStale());
    }
    item->setRotation(4);
    EXPECT_TRUE(item->redraw().cacheIsStale());

    item->aboutToRevert();
    settle();
    item->setAlpha(0.2f);
    EventLoopTurn::finish();
    EXPECT_EQ(redrawCount, 0) << "a reverting document draws nothing";
    item->awakeFromFetch();
    item->setAlpha(0.3f);
    EventLoopTurn::finish();
    EXPECT_EQ(redrawCount, 1);
}

TEST_F(DisplayItemTest, TheEditBracketMakesSeveralChangesOneNamedStep)
{
    const std::string before = snapshot(*item);
    {
        const UndoableEdit edit = item->undoableEdit("DeleteUndoActionName");
        item->setFillMode(DisplayItem::NoFill);
        item->setFrameThickness(0);
        item->setTitleAttributedString(AttributedString(QStringLiteral("Cleared")));
    }
    expectOneUndoStep(before, "DeleteUndoActionName");
}

TEST_F(DisplayItemTest, TheOutlineFollowsTheFrameShapeAndIsMadeOnDemand)
{
    ElementGeometry &geometry = item->geometry();
    // No frame stroke: the outline lies on the whole points around the
    // half-point corners; an odd stroke keeps them.
    item->setFrameMode(0);
    expectPoint(geometry.pathBasePoints()[0], QPointF(10, 10));
    expectPoint(geometry.pathBasePoints()[1], QPointF(60.5, 10));
    item->setFrameMode(1);
    item->setFrameThickness(1);
    expectPoint(geometry.pathBasePoints()[0], QPointF(10.5, 10.5));
    item->setFrameThickness(2);
    expectPoint(geometry.pathBasePoints()[0], QPointF(10, 10));

    const QRectF square = geometry.visPath().boundingRect();
    item->setFrameMode(2);
    EXPECT_TRUE(geometry.visPath().contains(QPointF(60, 60)));
    EXPECT_FALSE(geometry.visPath().contains(QPointF(12, 12))) << "an oval leaves the corners out";
    EXPECT_EQ(geometry.visPath().boundingRect(), square);
    {
        const NestingCounter::Scope noOutline = geometry.suppressingPathGen();
        geometry.clearVisPath();
        EXPECT_TRUE(geometry.visPath().isEmpty());
    }
    EXPECT_FALSE(geometry.visPath().isEmpty());
}

TEST_F(DisplayItemTest, OutOfRangePointIndexesReadZeroAndChangeNothing)
{
    const std::string before = snapshot(*item);
    EXPECT_EQ(item->geometry().basePoint(8), QPointF());
    EXPECT_EQ(item->geometry().basePointXf(-1), 0);
    item->geometry().setBasePoint(QPointF(1, 1), 9);
    item->geometry().setBasePointYf(5, -3);
    EXPECT_EQ(snapshot(*item), before);
}
