#include "DisplayItemFixture.h"

#include "ElementPoints.h"
#include "graphics/PathProbe.h"
#include "support/WidgetTitleEditorHost.h"

#include <QTemporaryDir>

#include <limits>

TEST_F(DisplayItemTest, BaseAndTurnedPointsOfAWideElementForEachQuarterTurnAndAnEighth)
{
    setCorners(*item, QRectF(QPointF(10.5, 20.5), QPointF(130.5, 80.5)));
    const HandlePoints base{{{10.5, 20.5}, {70.5, 20.5}, {130.5, 20.5}, {130.5, 50.5},
                             {130.5, 80.5}, {70.5, 80.5}, {10.5, 80.5}, {10.5, 50.5}}};
    const struct
    {
        float rotation;
        HandlePoints visible;
        QRectF bounds;
    } turns[] = {
        {0, base, QRectF(10.5, 20.5, 120, 60)},
        {45,
         {{{49.287, -13.140}, {91.713, 29.287}, {134.140, 71.713}, {112.926, 92.926},
           {91.713, 114.140}, {49.287, 71.713}, {6.860, 29.287}, {28.074, 8.074}}},
         QRectF(6.860, -13.140, 127.279, 127.279)},
        {90,
         {{{100.5, -9.5}, {100.5, 50.5}, {100.5, 110.5}, {70.5, 110.5},
           {40.5, 110.5}, {40.5, 50.5}, {40.5, -9.5}, {70.5, -9.5}}},
         QRectF(40.5, -9.5, 60, 120)},
        {180,
         {{{130.5, 80.5}, {70.5, 80.5}, {10.5, 80.5}, {10.5, 50.5},
           {10.5, 20.5}, {70.5, 20.5}, {130.5, 20.5}, {130.5, 50.5}}},
         QRectF(10.5, 20.5, 120, 60)},
        {270,
         {{{40.5, 110.5}, {40.5, 50.5}, {40.5, -9.5}, {70.5, -9.5},
           {100.5, -9.5}, {100.5, 50.5}, {100.5, 110.5}, {70.5, 110.5}}},
         QRectF(40.5, -9.5, 60, 120)},
    };
    const ElementGeometry &geometry = item->geometry();
    {
        SCOPED_TRACE("the middle points show as soon as their corners are set");
        expectPoints(geometry.visPoints(), base);
    }
    for (const auto &turn : turns) {
        SCOPED_TRACE(turn.rotation);
        item->setRotation(turn.rotation);
        expectPoints(geometry.basePoints(), base);
        expectPoints(geometry.visPoints(), turn.visible);
        expectRect(geometry.visBounds(), turn.bounds);
        expectRect(geometry.visTestBounds(), turn.bounds.adjusted(-5, -5, 5, 5));
        expectPoint(geometry.centerPoint(), QPointF(70.5, 50.5));
    }
}

TEST_F(DisplayItemTest, AHandleSquareHoldsItsTopAndLeftEdgesAndTheLowerHandleWinsWhereTheyOverlap)
{
    const ElementGeometry &geometry = item->geometry();
    EXPECT_EQ(geometry.hitTestInControlPoint(QPointF(6.5, 6.5)), 0) << "the square's top-left corner";
    EXPECT_EQ(geometry.hitTestInControlPoint(QPointF(14.5, 10.5)), -1) << "4 right of the handle";
    EXPECT_EQ(geometry.hitTestInControlPoint(QPointF(10.5, 14.5)), -1) << "4 below the handle";
    EXPECT_EQ(geometry.hitTestInControlPoint(QPointF(114, 62)), 3);
    EXPECT_EQ(geometry.hitTestInControlPoint(QPointF(60, 60)), -1) << "inside, away from every handle";

    item->setRotation(90);
    EXPECT_EQ(geometry.hitTestInControlPoint(QPointF(110.5, 10.5)), 0) << "the handle goes where its point turned";

    setCorners(*item, QRectF(QPointF(10.5, 10.5), QPointF(16.5, 16.5)));
    item->setRotation(0);
    EXPECT_EQ(geometry.hitTestInControlPoint(QPointF(13, 11)), 0) << "handles 0, 1 and 2 all hold it";
    EXPECT_EQ(geometry.hitTestInControlPoint(QPointF(18, 12)), 2);
}

TEST_F(DisplayItemTest, TheSelectionOutlineRunsThroughTheTurnedCornersAndHandlesPointAwayFromTheCentre)
{
    item->setRotation(30);
    const ElementGeometry &geometry = item->geometry();
    const QPainterPath outline = geometry.selectionVisPath();
    ASSERT_EQ(outline.elementCount(), 5);
    for (int i = 0; i < 5; ++i)
        expectPoint(QPointF(outline.elementAt(i)), geometry.visPoints()[size_t(i % 4 * 2)]);

    // Seen on the flipped page: 0 points right, 90 down.
    item->setRotation(0);
    const float square[8] = {-135, -90, -45, 0, 45, 90, 135, 180};
    for (int handle = 0; handle < 8; ++handle)
        EXPECT_NEAR(geometry.currentAngleForControlPoint(handle), square[handle], 1e-3) << handle;
    item->setRotation(90);
    EXPECT_NEAR(geometry.currentAngleForControlPoint(0), -45, 1e-3);
}

TEST_F(DisplayItemTest, TheHitShapeCoversTheOutlineAndGoesWithIt)
{
    ElementGeometry &geometry = item->geometry();
    EXPECT_TRUE(geometry.visShape().contains(QPointF(12, 12)));
    item->setFrameMode(2);
    EXPECT_FALSE(geometry.visShape().contains(QPointF(12, 12))) << "an oval leaves the corners out";
    EXPECT_TRUE(geometry.visShape().contains(QPointF(60, 60)));
    {
        const NestingCounter::Scope noOutline = geometry.suppressingPathGen();
        geometry.clearVisPath();
        EXPECT_TRUE(geometry.visShape().isEmpty());
    }
    EXPECT_EQ(geometry.visShape().bounds(), QRectF(10, 10, 100, 100)) << "the whole pixels under the outline";
}

TEST_F(DisplayItemTest, AStarOutlineTakesItsPointsFromTheParameterAsDayCellsDoBoundedForDamagedDocuments)
{
    constexpr int StarFrameMode = 3;
    item->setFrameMode(StarFrameMode);
    item->setFrameShapeParam1(0.5f);
    const struct
    {
        float parameter;
        int points;
    } stars[] = {{0.7f, 7}, {1e9f, 100}, {std::numeric_limits<float>::quiet_NaN(), 3}};
    for (const auto &star : stars) {
        item->setFrameShapeParam0(star.parameter);
        EXPECT_EQ(starTipCount(item->geometry().visPath(), item->geometry().centerPoint()), star.points)
            << "parameter " << star.parameter;
    }
}

TEST_F(DisplayItemTest, WorkingOutThePointsTellsBoundFieldsOnceButLeavesTheElementAlone)
{
    int told = 0;
    const KeyObservation x = item->observeKey(QStringLiteral("x"), [&told](const KeyChange &) { ++told; });
    item->setX(40);
    EXPECT_EQ(told, 2) << "one will-change and one did-change for all sixteen coordinates";

    // Working the points out again, as a new zoom does, neither ends a title
    // edit nor makes the drawing stale.
    WidgetTitleEditorHost host;
    item->titleEditing().beginTitleEditor(host, QRectF(), nullptr, TitleSelection::Caret);
    item->redraw().markCacheCurrent();
    item->calcVisPoints();
    EXPECT_TRUE(item->titleEditing().isEditingTitle());
    EXPECT_FALSE(item->redraw().cacheIsStale());
    item->titleEditing().endFieldEditor();
}

// Some files keep only an element's corners. Its middle points read where the
// corners put them, and reading them stores nothing: a document only looked
// at has nothing to save.
TEST_F(DisplayItemTest, MiddlePointsAFileLacksReadFromTheCornersAndLeaveTheDocumentUnchanged)
{
    setCorners(*item, QRectF(QPointF(10.5, 20.5), QPointF(130.5, 81)));
    for (const ElementGeometry::PointKey *key : {&DisplayItem::keys().basePoint1X, &DisplayItem::keys().basePoint1Y,
                                &DisplayItem::keys().basePoint3X, &DisplayItem::keys().basePoint3Y,
                                &DisplayItem::keys().basePoint5X, &DisplayItem::keys().basePoint5Y,
                                &DisplayItem::keys().basePoint7X, &DisplayItem::keys().basePoint7Y})
        item->setPrimitiveValueForKey(QVariant(), *key);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(context.save(path, &error)) << error.toStdString();

    OVManagedObjectContext reopened;
    ASSERT_TRUE(reopened.load(path, &error)) << error.toStdString();
    auto *again = dynamic_cast<DisplayItem *>(reopened.objectWithURI(item->objectURI()));
    ASSERT_NE(again, nullptr);
    expectPoints(again->geometry().basePoints(), {{{10.5, 20.5}, {70.5, 20.5}, {130.5, 20.5}, {130.5, 50.5},
                                                   {130.5, 81}, {70.5, 81}, {10.5, 81}, {10.5, 50.5}}});
    EXPECT_FALSE(reopened.hasChanges());
    EXPECT_FALSE(again->primitiveValueForKey(DisplayItem::keys().basePoint1X).isValid());
}
