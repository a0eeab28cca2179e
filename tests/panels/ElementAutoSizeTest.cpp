#include "ElementFixture.h"

#include "model/UndoActionNames.h"
#include "panels/BoundSlider.h"
#include "panels/ElementAutoSizeView.h"
#include "panels/ElementSizeTab.h"

namespace {

// The Size tab's auto-size control (a mask keeps a bit on each axis) at 120 x 96: the element's rectangle is
// 60 x 48 at (30, 24), the margin springs 24 long, the vertical ones 18.
class ElementAutoSizeTest : public ElementPaneTest
{
protected:
    ElementAutoSizeTest()
        : ElementPaneTest(1)
    {
        tab = panel->elementSizeTab();
        view = tab->autoSizeView();
        view->setFixedSize(120, 96);
    }

    void setFlags(int flags)
    {
        first->setAutoresizeFlags(flags);
        second->setAutoresizeFlags(flags);
        settle();
    }

    void click(const QPoint &at)
    {
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
        turn();
    }

    // Dark pixels of the spring in `area`.
    int inkIn(const QRect &area)
    {
        const QImage picture = view->grab().toImage();
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                ink += qGray(picture.pixel(x, y)) < 128;
        }
        return ink;
    }

    static constexpr QPoint Left{10, 48};
    static constexpr QPoint Right{110, 48};
    static constexpr QPoint Top{60, 10};
    static constexpr QPoint Bottom{60, 85};
    static constexpr QPoint Width{40, 48};
    static constexpr QPoint Height{60, 30};
    static constexpr QPoint Nowhere{5, 5};

    ElementSizeTab *tab = nullptr;
    ElementAutoSizeView *view = nullptr;
};

} // namespace

TEST_F(ElementAutoSizeTest, AClickTogglesItsSpringAndKeepsOneBitPerAxis)
{
    const struct
    {
        int before;
        QPoint at;
        int after;
    } cases[] = {
        {1 | 8, Left, 4 | 8},            // the last horizontal bit goes: the right margin takes it
        {2 | 4 | 8, Width, 4 | 8},       //
        {2 | 4 | 8, Right, 2 | 8},       //
        {4 | 8, Right, 1 | 8},           // the left margin takes the last bit
        {4 | 8, Left, 1 | 4 | 8},        //
        {4 | 8, Top, 4 | 32},            // the bottom margin takes the vertical axis
        {4 | 32, Bottom, 4 | 8},         //
        {4 | 32, Height, 4 | 16 | 32},   //
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " at " << c.at.x() << "," << c.at.y());
        setFlags(c.before);
        ASSERT_TRUE(view->isActive());
        click(c.at);
        EXPECT_EQ(first->autoresizeFlags(), c.after);
        EXPECT_EQ(second->autoresizeFlags(), c.after);
        EXPECT_EQ(view->autoresizeFlags(), c.after);
        EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("DisplayItemAutoresizeActionName"));
        undo()->undo();
        EXPECT_FALSE(undo()->canUndo()) << "both elements in one step";
        EXPECT_EQ(first->autoresizeFlags(), c.before);
    }
}

TEST_F(ElementAutoSizeTest, AClickOnNoSpringWritesNothing)
{
    setFlags(1 | 8);
    click(Nowhere);
    click({30, 24}); // the element's corner, between the springs
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ElementAutoSizeTest, ALockedElementTakesClicksOnlyWithTheOverride)
{
    setFlags(1 | 8);
    first->setLocked(true);
    second->setLocked(true);
    settle();
    EXPECT_FALSE(view->isActive());
    EXPECT_TRUE(view->showsSprings()) << "faded, but shown";
    click(Left);
    EXPECT_EQ(first->autoresizeFlags(), 1 | 8);
    EXPECT_FALSE(undo()->canUndo());

    first->setAutoresizeLockOverride(true);
    second->setAutoresizeLockOverride(true);
    settle();
    EXPECT_TRUE(view->isActive());
    click(Left);
    EXPECT_EQ(first->autoresizeFlags(), 4 | 8);
}

TEST_F(ElementAutoSizeTest, ElementsThatDisagreeShowNoSpringsAndTakeNoClicks)
{
    first->setAutoresizeFlags(1 | 8);
    second->setAutoresizeFlags(4 | 32);
    settle();
    EXPECT_FALSE(view->showsSprings());
    EXPECT_FALSE(view->isActive());
    const QRect leftSpring(3, 42, 24, 12);
    EXPECT_EQ(inkIn(leftSpring), 0);
    click(Left);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ElementAutoSizeTest, CoiledAndStraightSpringsLookDifferent)
{
    const QRect leftSpring(3, 42, 24, 12);
    const QRect rightSpring(93, 42, 24, 12);
    setFlags(1 | 8); // left coiled, right straight
    const int coiledLeft = inkIn(leftSpring);
    const int straightRight = inkIn(rightSpring);
    setFlags(4 | 8);
    EXPECT_EQ(inkIn(leftSpring), straightRight);
    EXPECT_EQ(inkIn(rightSpring), coiledLeft);
    EXPECT_NE(coiledLeft, straightRight);
    EXPECT_GT(straightRight, 0);
}

TEST_F(ElementAutoSizeTest, ADoubleClickOnTheAngleSliderTurnsEveryElementBackAsOneStep)
{
    BoundSlider *angle = tab->angleSlider();
    // As the window system delivers it: a click, then the double click
    // instead of a second press. At 90 the handle stands in the middle; a
    // click near the left end lands on the groove and pages the handle.
    const struct
    {
        const char *name;
        QPoint at;
    } cases[] = {
        {"on the handle", angle->rect().center()},
        {"on the groove", QPoint(3, angle->rect().center().y())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        first->setRotation(90);
        second->setRotation(90);
        settle();
        undo()->removeAllActions();
        ASSERT_EQ(angle->value(), 90);
        QTest::mouseClick(angle, Qt::LeftButton, Qt::NoModifier, c.at);
        turn();
        QTest::mouseDClick(angle, Qt::LeftButton, Qt::NoModifier, c.at);
        QTest::mouseRelease(angle, Qt::LeftButton, Qt::NoModifier, c.at);
        turn();
        EXPECT_EQ(first->rotation(), 0);
        EXPECT_EQ(second->rotation(), 0);
        EXPECT_EQ(angle->value(), 0);
        EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("DisplayItemRotationActionName"));
        undo()->undo();
        turn();
        EXPECT_EQ(first->rotation(), 90);
        EXPECT_EQ(second->rotation(), 90);
        EXPECT_FALSE(undo()->canUndo()) << "the double click is the only step";
    }
}
