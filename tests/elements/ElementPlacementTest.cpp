#include "DisplayItemFixture.h"
#include "ElementPoints.h"

#include <functional>

TEST_F(DisplayItemTest, PositionIsReadOnTheTurnedOutlineAndSizeOnTheUnrotatedRectangle)
{
    EXPECT_EQ(item->x(), 10);
    EXPECT_EQ(item->y(), 10);
    EXPECT_EQ(item->width(), 100);
    EXPECT_EQ(item->height(), 100);
    EXPECT_FLOAT_EQ(item->centerX(), 60.5f);
    EXPECT_FLOAT_EQ(item->centerY(), 60.5f);

    // Turned by 45 degrees the corners reach 50 * sqrt(2) from the centre.
    item->setRotation(45);
    EXPECT_EQ(item->x(), -11);
    EXPECT_EQ(item->y(), -11);
    EXPECT_EQ(item->width(), 100);
    EXPECT_FLOAT_EQ(item->centerX(), 60.5f);
    EXPECT_EQ(item->valueForKey(QStringLiteral("x")), QVariant(-11.0f)) << "bound fields read them by name";
    EXPECT_EQ(item->valueForKey(QStringLiteral("height")), QVariant(100.0f));
}

TEST_F(DisplayItemTest, PositionAndSizeSettersOnTurnedAndMirroredElements)
{
    const QRectF square(QPointF(10.5, 10.5), QPointF(110.5, 110.5));
    const QRectF mirrored(QPointF(110.5, 110.5), QPointF(10.5, 10.5));
    const struct
    {
        const char *what;
        float rotation;
        QRectF corners; // 0 at the top-left, 4 at the bottom-right
        std::function<void(DisplayItem &)> set;
        QRectF expected;
        float x, y, width, height;
    } cases[] = {
        {"x", 0, square, [](DisplayItem &i) { i.setX(20); }, {QPointF(20.5, 10.5), QPointF(120.5, 110.5)}, 20, 10, 100, 100},
        {"x, not whole", 0, square, [](DisplayItem &i) { i.setX(20.7f); }, {QPointF(21.5, 10.5), QPointF(121.5, 110.5)}, 21, 10, 100, 100},
        {"y", 0, square, [](DisplayItem &i) { i.setY(-5); }, {QPointF(10.5, -4.5), QPointF(110.5, 95.5)}, 10, -5, 100, 100},
        {"width below one", 0, square, [](DisplayItem &i) { i.setWidth(0.4f); }, {QPointF(10.5, 10.5), QPointF(11.5, 110.5)}, 10, 10, 1, 100},
        {"width floored", 0, square, [](DisplayItem &i) { i.setWidth(50.9f); }, {QPointF(10.5, 10.5), QPointF(60.5, 110.5)}, 10, 10, 50, 100},
        {"height", 0, square, [](DisplayItem &i) { i.setHeight(30); }, {QPointF(10.5, 10.5), QPointF(110.5, 40.5)}, 10, 10, 100, 30},
        {"centre x", 0, square, [](DisplayItem &i) { i.setCenterX(100); }, {QPointF(50.5, 10.5), QPointF(150.5, 110.5)}, 50, 10, 100, 100},
        // Mirrored: the smaller side stays, the side of corner 0 moves.
        {"mirrored width", 0, mirrored, [](DisplayItem &i) { i.setWidth(50); }, {QPointF(60.5, 110.5), QPointF(10.5, 10.5)}, 10, 10, 50, 100},
        {"mirrored height", 0, mirrored, [](DisplayItem &i) { i.setHeight(40); }, {QPointF(110.5, 50.5), QPointF(10.5, 10.5)}, 10, 10, 100, 40},
        // Turned: x and y move the turned outline's leftmost and topmost points.
        {"x turned 90", 90, square, [](DisplayItem &i) { i.setX(0); }, {QPointF(0.5, 10.5), QPointF(100.5, 110.5)}, 0, 10, 100, 100},
        {"x turned 45", 45, square, [](DisplayItem &i) { i.setX(0); }, {QPointF(21.5, 10.5), QPointF(121.5, 110.5)}, 0, -11, 100, 100},
        {"centre y turned 45", 45, square, [](DisplayItem &i) { i.setCenterY(0); }, {QPointF(10.5, -49.5), QPointF(110.5, 50.5)}, -11, -71, 100, 100},
        {"width turned 90", 90, square, [](DisplayItem &i) { i.setWidth(60); }, {QPointF(10.5, 10.5), QPointF(70.5, 110.5)}, -10, 30, 60, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setCorners(*item, c.corners);
        item->setRotation(c.rotation);
        c.set(*item);
        expectPoint(item->geometry().basePoint(0), c.expected.topLeft());
        expectPoint(item->geometry().basePoint(4), c.expected.bottomRight());
        EXPECT_EQ(item->x(), c.x);
        EXPECT_EQ(item->y(), c.y);
        EXPECT_EQ(item->width(), c.width);
        EXPECT_EQ(item->height(), c.height);
        EXPECT_FLOAT_EQ(item->geometry().basePointXf(1), std::floor(item->geometry().centerPoint().x()) + 0.5f)
            << "the middle points follow";
    }
}

TEST_F(DisplayItemTest, EachPositionAndSizeSetterIsOneNamedStepThatUndoesExactly)
{
    item->setRotation(30);
    expectEachEditOneUndoStep({
        {"DisplayItemXActionName", [](DisplayItem &i) { i.setX(33); }},
        {"DisplayItemYActionName", [](DisplayItem &i) { i.setY(25); }},
        {"DisplayItemWidthActionName", [](DisplayItem &i) { i.setWidth(47.5f); }},
        {"DisplayItemHeightActionName", [](DisplayItem &i) { i.setHeight(12); }},
        {"DisplayItemXActionName", [](DisplayItem &i) { i.setCenterX(200); }},
        {"DisplayItemYActionName", [](DisplayItem &i) { i.setCenterY(70); }},
    });
}

TEST_F(DisplayItemTest, PositionAndSizeLeaveTheirChangesToTheStoreWhileTheElementRegistersNoUndo)
{
    {
        const NestingCounter::Scope suppressed = item->suppressingCustomUndoReg();
        item->setWidth(40);
    }
    {
        const auto reading = item->settingFromDictionary();
        item->setX(70);
    }
    EventLoopTurn::finish();
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
    EXPECT_EQ(undoManager.undoActionName(), QString()) << "the store's own record, unnamed";
    EXPECT_EQ(item->width(), 40);
    EXPECT_EQ(item->x(), 70);
    undoManager.undo();
    EXPECT_EQ(item->width(), 100);
    EXPECT_EQ(item->x(), 10);
}

TEST_F(DisplayItemTest, AMissingWidthOrHeightIsTwoHundred)
{
    for (const char *key : {"width", "height"}) {
        QVariant value;
        EXPECT_TRUE(item->validateValueForKey(value, QString::fromLatin1(key)));
        EXPECT_EQ(value, QVariant(200.0f)) << key;
        QVariant given(12.5f);
        EXPECT_TRUE(item->validateValueForKey(given, QString::fromLatin1(key)));
        EXPECT_EQ(given, QVariant(12.5f)) << "every number is accepted";
    }
}
