#include "DisplayItemFixture.h"
#include "ElementPoints.h"
#include "support/RecordingInfoTip.h"

#include "elements/items/ElementResizeTracker.h"
#include "elements/items/ElementRotateTracker.h"
#include "platform/keyboard/KeyModifiers.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QTransform>

#include <functional>

namespace {

// The corner a resize by `handle` keeps where it stood.
int lockedCorner(int handle)
{
    return ElementGeometry::cornerOfHandle(ElementResizeTracker::oppositeControlHandle(handle));
}

QPointF directionOf(float degrees, qreal length)
{
    return QTransform().rotate(degrees).map(QPointF(length, 0));
}

} // namespace

TEST_F(DisplayItemTest, ResizingByEachHandleMovesItsOwnSidesAndKeepsTheOppositeCornerWhereItStood)
{
    // The pointer moves 20 along the element's own x axis and 12 along its y
    // axis, whatever the turn; each handle takes what belongs to its sides.
    const QPointF ownDrag(20, 12);
    const float widthChange[8] = {-20, 0, 20, 20, 20, 0, -20, -20};
    const float heightChange[8] = {-12, -12, -12, 0, 12, 12, 12, 0};
    for (const float rotation : {0.0f, 90.0f, 30.0f}) {
        // Off the quarter turns the pointer lands on half points of the page,
        // which are no half points of the element: a point either way.
        const float tolerance = int(rotation) % 90 == 0 ? 0 : 1;
        for (int handle = 0; handle < 8; ++handle) {
            SCOPED_TRACE(testing::Message() << "turned " << rotation << ", handle " << handle);
            setCorners(*item, QRectF(QPointF(10.5, 20.5), QPointF(130.5, 80.5)));
            item->setRotation(rotation);
            const ElementGeometry &geometry = item->geometry();
            const QPointF stillCorner = geometry.visPoints()[size_t(lockedCorner(handle))];
            const QPointF mouse = geometry.visPoints()[size_t(handle)] + QTransform().rotate(rotation).map(ownDrag);

            ElementResizeTracker resize(*item, handle);
            EXPECT_TRUE(item->isResizing());
            const QPointF shown = resize.resizeWithPoint(mouse);

            EXPECT_NEAR(item->width(), 120 + widthChange[handle], tolerance);
            EXPECT_NEAR(item->height(), 60 + heightChange[handle], tolerance);
            expectPoint(geometry.visPoints()[size_t(lockedCorner(handle))], stillCorner);
            expectPoint(shown, geometry.visPoints()[size_t(handle)]);
            // Worked out afresh from the stored half points, within half a point each way.
            item->calcVisPoints();
            EXPECT_LE(QLineF(geometry.visPoints()[size_t(lockedCorner(handle))], stillCorner).length(), 0.75);
        }
    }
    EXPECT_FALSE(item->isResizing());
}

TEST_F(DisplayItemTest, ADraggedHandleLandsOnHalfPointsAndAnEdgeIgnoresTheOtherAxis)
{
    const ElementGeometry &geometry = item->geometry();
    {
        ElementResizeTracker resize(*item, 4);
        expectPoint(resize.resizeWithPoint(QPointF(150.2, 140.9)), QPointF(150.5, 140.5));
    }
    expectPoint(geometry.basePoint(2), QPointF(150.5, 10.5));
    expectPoint(geometry.basePoint(4), QPointF(150.5, 140.5));
    expectPoint(geometry.basePoint(6), QPointF(10.5, 140.5));
    expectPoint(geometry.basePoint(0), QPointF(10.5, 10.5));
    {
        ElementResizeTracker resize(*item, 3);
        resize.resizeWithPoint(QPointF(170, 10));
    }
    expectPoint(geometry.basePoint(2), QPointF(170.5, 10.5));
    expectPoint(geometry.basePoint(4), QPointF(170.5, 140.5));

    // Turned a quarter clockwise, the element's y axis points left on the
    // page: moving right takes from its height.
    setCorners(*item, QRectF(QPointF(10.5, 10.5), QPointF(110.5, 110.5)));
    item->setRotation(90);
    const QPointF corner0 = geometry.visPoints()[0];
    {
        ElementResizeTracker resize(*item, 4);
        resize.resizeWithPoint(geometry.visPoints()[4] + QPointF(10, 0));
    }
    EXPECT_EQ(item->width(), 100);
    EXPECT_EQ(item->height(), 90);
    expectPoint(geometry.visPoints()[0], corner0);
}

TEST_F(DisplayItemTest, ASideDraggedOntoTheOppositeSideStopsShortAndDraggedAcrossMirrorsTheElement)
{
    const ElementGeometry &geometry = item->geometry();
    ElementResizeTracker resize(*item, 2);
    resize.resizeWithPoint(QPointF(10.5, 10.5));
    EXPECT_FLOAT_EQ(geometry.basePointXf(2), 11.5) << "coming from the right";
    resize.resizeWithPoint(QPointF(0.5, 10.5));
    EXPECT_FLOAT_EQ(geometry.basePointXf(2), 0.5);
    EXPECT_FLOAT_EQ(geometry.basePointXf(0), 10.5);
    EXPECT_EQ(item->width(), 10) << "mirrored";
    resize.resizeWithPoint(QPointF(10.5, 10.5));
    EXPECT_FLOAT_EQ(geometry.basePointXf(2), 9.5) << "coming from the left";

    EXPECT_EQ(ElementResizeTracker::avoidZeroDimension(30.5f, 20.5f, 40.5f), 30.5f);
    EXPECT_EQ(ElementResizeTracker::avoidZeroDimension(40.5f, 20.5f, 40.5f), 39.5f);
    EXPECT_EQ(ElementResizeTracker::avoidZeroDimension(40.5f, 60.5f, 40.5f), 41.5f);
}

TEST_F(DisplayItemTest, EachDragStepIsOneNamedUndoStepThatUndoesExactly)
{
    item->setRotation(20);
    const struct
    {
        const char *actionNameKey;
        std::function<void(DisplayItem &, int)> steps;
    } drags[] = {
        {"ResizeSelectionActionName",
         [](DisplayItem &i, int count) {
             ElementResizeTracker resize(i, 5);
             for (int step = 1; step <= count; ++step) {
                 resize.resizeWithPoint(i.geometry().visPoints()[5] + QPointF(3, 7));
                 EventLoopTurn::finish();
             }
         }},
        {"RotateSelectionActionName",
         [](DisplayItem &i, int count) {
             ElementRotateTracker rotate(i, 3);
             for (int step = 1; step <= count; ++step) {
                 rotate.rotateWithPoint(i.geometry().centerPoint() + directionOf(i.rotation() + 25, 50), 0);
                 EventLoopTurn::finish();
             }
         }},
        {"DragSelectionActionName",
         [](DisplayItem &i, int count) {
             for (int step = 1; step <= count; ++step) {
                 i.offset(QPointF(4.2, -3.9));
                 EventLoopTurn::finish();
             }
         }},
    };
    for (const auto &drag : drags) {
        SCOPED_TRACE(drag.actionNameKey);
        settle();
        std::vector<std::string> states{snapshot(*item)};
        for (int step = 0; step < 3; ++step) {
            drag.steps(*item, 1);
            states.push_back(snapshot(*item));
            EXPECT_NE(states.back(), states[states.size() - 2]);
        }
        for (int step = 3; step > 0; --step) {
            EXPECT_EQ(undoManager.undoActionName(), localizedUndoActionName(drag.actionNameKey));
            undoManager.undo();
            EXPECT_EQ(snapshot(*item), states[size_t(step - 1)]);
        }
        EXPECT_FALSE(undoManager.canUndo());
        for (int step = 1; step <= 3; ++step) {
            undoManager.redo();
            EXPECT_EQ(snapshot(*item), states[size_t(step)]);
        }
    }
}

TEST_F(DisplayItemTest, DragStepsAreSeparateStepsWhenTheRealEventLoopGoesRound)
{
    const std::string before = snapshot(*item);
    std::string afterFirst;
    {
        ElementResizeTracker resize(*item, 4);
        resize.resizeWithPoint(QPointF(130, 130));
        QCoreApplication::processEvents();
        afterFirst = snapshot(*item);
        resize.resizeWithPoint(QPointF(150, 150));
        QCoreApplication::processEvents();
    }
    undoManager.undo();
    EXPECT_EQ(snapshot(*item), afterFirst);
    undoManager.undo();
    EXPECT_EQ(snapshot(*item), before);
}

TEST_F(DisplayItemTest, TurningFollowsThePointerAboutTheCentreWithinAFullCircleAndShiftSnapsToEighths)
{
    const QPointF center = item->geometry().centerPoint();
    const struct
    {
        float from;
        float pointerAt; // direction of the pointer seen from the centre
        quint32 keyModifiers;
        float expected;
    } turns[] = {
        {0, 90, 0, 90},         {350, 10, 0, 10},          {10, -10, 0, 350},
        {0, 30, ShiftKeyModifier, 45}, {0, 22, ShiftKeyModifier, 0}, {0, -10, ShiftKeyModifier, 0},
        {0, 100, CommandKeyModifier, 100},
    };
    for (const auto &turn : turns) {
        SCOPED_TRACE(turn.pointerAt);
        item->setRotation(turn.from);
        // Handle 3, the right edge's middle, points the way the element is turned.
        ElementRotateTracker rotate(*item, 3);
        EXPECT_TRUE(item->isRotating());
        const float angle = rotate.rotateWithPoint(center + directionOf(turn.pointerAt, 50), turn.keyModifiers);
        EXPECT_NEAR(angle, turn.expected, 1e-3);
        EXPECT_NEAR(item->rotation(), turn.expected, 1e-3);
    }
    EXPECT_FALSE(item->isRotating());

    const struct
    {
        float given;
        float snapped;
    } eighths[] = {{22.5f, 0}, {22.6f, 45}, {67.5f, 45}, {67.6f, 90}, {202.5f, 180}, {337.5f, 315}, {337.6f, 0},
                   {350, 0},   {360, 0}};
    for (const auto &e : eighths)
        EXPECT_EQ(ElementRotateTracker::snappedToEighth(e.given), e.snapped) << e.given;
}

TEST_F(DisplayItemTest, ADragReadsOutTheSizeInTheUsersUnitAndTheTurnAsTheUserCountsIt)
{
    RecordingInfoTip tip;
    {
        ElementResizeTracker resize(*item, 4);
        resize.resizeWithPoint(QPointF(150.2, 140.9), &tip);
    }
    ElementResizeTracker::resizeXWithControlPoint(*item, 2, 20);
    EXPECT_EQ(item->width(), 160);
    {
        ElementRotateTracker rotate(*item, 3);
        rotate.rotateWithPoint(item->geometry().centerPoint() + directionOf(30, 40), 0, &tip);
        rotate.rotateWithPoint(item->geometry().centerPoint() + directionOf(0, 40), 0, &tip);
    }
    EXPECT_EQ(tip.shown, (QStringList{QStringLiteral("W: 140 pt  H: 130 pt"), QStringLiteral("330.0°"),
                                      QStringLiteral("0.0°")}));
}

TEST_F(DisplayItemTest, AMoveLandsOnHalfPointsAndKeepsTheDrawing)
{
    item->redraw().markCacheCurrent();
    item->offset(QPointF(5.3, -2.7));
    expectPoint(item->geometry().basePoint(0), QPointF(15.5, 7.5));
    expectPoint(item->geometry().basePoint(4), QPointF(115.5, 107.5));
    expectPoint(item->geometry().basePoint(3), QPointF(115.5, 57.5));
    EXPECT_FALSE(item->redraw().cacheIsStale());
    EventLoopTurn::finish();
    EXPECT_EQ(redrawCount, 1) << "drawn again from its cache";

    item->setRotation(5);
    EXPECT_TRUE(item->redraw().cacheIsStale()) << "a turn is drawn afresh";
}

TEST_F(DisplayItemTest, ADragStateLastsAsLongAsItsTrackerAndABadHandleChangesNothing)
{
    {
        const ElementResizeTracker resize(*item, 6);
        EXPECT_EQ(item->dragState().resizeControlHandle(), 6);
        expectPoint(item->dragState().resizeLockPoint(), QPointF(110.5, 10.5));
        settle();
    }
    EXPECT_EQ(item->dragState().resizeControlHandle(), -1);
    EventLoopTurn::finish();
    EXPECT_EQ(redrawCount, 1) << "drawn once more from scratch when the drag ends";

    const std::string before = snapshot(*item);
    LogCapture log;
    {
        ElementResizeTracker resize(*item, 8);
        EXPECT_FALSE(item->isResizing());
        resize.resizeWithPoint(QPointF(300, 300));
        ElementRotateTracker rotate(*item, -1);
        EXPECT_FALSE(item->isRotating());
        rotate.rotateWithPoint(QPointF(300, 300), 0);
    }
    EXPECT_EQ(snapshot(*item), before);
    EXPECT_EQ(log.lines().size(), 2);

    const int opposite[8] = {4, 5, 6, 7, 0, 1, 2, 3};
    for (int handle = 0; handle < 8; ++handle)
        EXPECT_EQ(ElementResizeTracker::oppositeControlHandle(handle), opposite[handle]);
    EXPECT_EQ(ElementResizeTracker::oppositeControlHandle(9), 0);
    EXPECT_EQ(log.linesContaining(QStringLiteral("DisplayItem::oppositeControlHandle: -- invalid handle: 9")).size(), 1);
}
