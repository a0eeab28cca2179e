/*
 * Exercises the panes of a split view: their size limits, collapsing and expanding at once or
 * animated, wrapping of plain widgets, and their order. Collapsing changes a pane's state, and
 * adjustSubviews then shares the room out again, so sizes are read after that call. A recording
 * delegate sets the animation time and notes which panes collapsed or expanded. Animation is a
 * state shared by the panes, so a test that starts one must see it end.
 */
#include "SplitViewFixture.h"

#include "widgets/splitview/SplitSubviewAnimation.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SplitSubview, LimitsAreWholeNumbersAndTheMaximumNeverBelowTheMinimum)
{
    YMSplitSubview pane;
    // The minimum is raised to 1, and a maximum of 0 means practically no limit.
    pane.setMinDimensionAndMaxDimension(0.4, 0);
    EXPECT_EQ(pane.minDimension(), 1.0);
    EXPECT_EQ(pane.maxDimension(), 1000000.0);
    // The minimum wins: a maximum of 20 is lifted to 50.
    pane.setMinDimensionAndMaxDimension(50, 20);
    EXPECT_EQ(pane.minDimension(), 50.0);
    EXPECT_EQ(pane.maxDimension(), 50.0);
    pane.setMinDimensionAndMaxDimension(12.7, 99.9);
    EXPECT_EQ(pane.minDimension(), 12.0);
    EXPECT_EQ(pane.maxDimension(), 99.0);
}

TEST(SplitSubview, IdentifierIsNeverNullAndNamesThePaneInItsDescription)
{
    YMSplitSubview pane;
    pane.setIdentifier(QStringLiteral("events"));
    EXPECT_TRUE(pane.description().endsWith(QStringLiteral("(events)")));
    pane.setIdentifier(QString());
    EXPECT_FALSE(pane.identifier().isNull());
    EXPECT_FALSE(pane.description().contains(QLatin1Char('(')));
}

TEST(SplitSubview, TheOnlyPaneNeverCollapses)
{
    auto view = makeSplitView({{300}});
    RecordingSplitDelegate delegate;
    delegate.canCollapse = true;
    view->setDelegate(&delegate);
    YMSplitSubview *pane = view->subviewAtPosition(0);
    pane->setCanCollapse(true);
    // Both the pane and the delegate agree to collapsing, so the refusal comes from its being
    // alone.
    EXPECT_FALSE(pane->canCollapse());
    EXPECT_EQ(pane->collapse(), 0.0);
    // The delegate is declared after the view and is destroyed before it, so it is detached first.
    view->setDelegate(nullptr);
}

TEST(SplitSubview, ACollapsedPaneExpandsToItsRememberedShare)
{
    auto view = makeSplitView({{75, 225}, 0});
    RecordingSplitDelegate delegate;
    view->setDelegate(&delegate);
    YMSplitSubview *pane = view->subviewAtPosition(0);
    pane->setCanCollapse(true);
    // The result is the change in size, hence negative; a refused collapse gives 0.
    EXPECT_EQ(pane->collapse(), -75.0);
    view->adjustSubviews();
    EXPECT_EQ(pane->status(), YMSplitSubview::Collapsed);
    EXPECT_DOUBLE_EQ(pane->fraction(), 0.25);
    EXPECT_EQ(pane->dimension(), 75.0) << "a collapsed pane answers the size it opens at";
    EXPECT_EQ(paneSizes(*view), QList<int>({0, 300}));
    EXPECT_EQ(delegate.collapsed, QList<YMSplitSubview *>{pane});

    // floor(0.25 x 300 / 0.75): the share once the other pane gave way.
    EXPECT_EQ(pane->expand(), 75.0);
    // 100 beside the other pane's 300 is too much for a view of 300, so adjustSubviews scales both
    // by three quarters, to 75 and 225.
    EXPECT_EQ(pane->visibleDimension(), 100.0);
    view->adjustSubviews();
    EXPECT_EQ(paneSizes(*view), QList<int>({75, 225}));
    EXPECT_EQ(delegate.expanded, QList<YMSplitSubview *>{pane});
    view->setDelegate(nullptr);
}

TEST(SplitSubview, ACollapsedPaneTakesANewDimensionAsTheShareItOpensAt)
{
    auto view = makeSplitView({{100, 300}, 0});
    YMSplitSubview *pane = view->subviewAtPosition(0);
    pane->setCanCollapse(true);
    pane->collapse();
    // Only the remembered size changes, to 200 of the 400; the pane does not open.
    pane->setDimension(200);
    EXPECT_TRUE(pane->isCollapsed());
    EXPECT_EQ(pane->dimension(), 200.0);
}

TEST(SplitSubview, AnAnimationTooShortToShowChangesThePaneAtOnce)
{
    auto view = makeSplitView({{100, 200}});
    RecordingSplitDelegate delegate;
    delegate.animationTime = 0.01;
    view->setDelegate(&delegate);
    YMSplitSubview *pane = view->subviewAtPosition(0);
    pane->setCanCollapse(true);
    // False means that no animation was started, not that the collapse failed.
    EXPECT_FALSE(pane->collapseWithAnimation());
    EXPECT_FALSE(YMSplitSubview::animating());
    EXPECT_TRUE(pane->isCollapsed());
    view->setDelegate(nullptr);
}

TEST(SplitSubview, AnimatedCollapseAndExpandRunOnTheEventLoopAndSaveOnce)
{
    auto view = makeSplitView({{100, 200}});
    view->show();
    RecordingSplitDelegate delegate;
    delegate.animationTime = 0.15;
    view->setDelegate(&delegate);
    YMSplitSubview *pane = view->subviewAtPosition(0);
    YMSplitSubview *other = view->subviewAtPosition(1);
    pane->setCanCollapse(true);
    other->setCanCollapse(true);

    ASSERT_TRUE(pane->collapseWithAnimation());
    EXPECT_EQ(pane->status(), YMSplitSubview::Collapsing);
    EXPECT_TRUE(view->isDragging());
    EXPECT_FALSE(other->collapseWithAnimation()) << "a second animation does not start";
    EXPECT_TRUE(other->isCollapsed()) << "its pane changes at once instead";
    // Opens the other pane again, so that the first one's animation has its neighbour back and the
    // sizes at the end add up.
    other->expand();

    QElapsedTimer clock;
    clock.start();
    // The time limit turns an animation that never ends into a failed check instead of a hanging
    // test.
    while (YMSplitSubview::animating() && clock.elapsed() < 5000)
        QTest::qWait(5);
    EXPECT_EQ(pane->status(), YMSplitSubview::Collapsed);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(delegate.collapsed.count(pane), 1);

    ASSERT_TRUE(pane->expandWithAnimation());
    EXPECT_EQ(pane->status(), YMSplitSubview::Expanding);
    // The clock was not restarted, so the limit is 10000 from the first start.
    while (YMSplitSubview::animating() && clock.elapsed() < 10000)
        QTest::qWait(5);
    EXPECT_EQ(pane->status(), YMSplitSubview::Expanded);
    EXPECT_EQ(pane->visibleDimension(), 100.0);
    EXPECT_EQ(paneSizes(*view), QList<int>({100, 200}));
    view->setDelegate(nullptr);
}

TEST(SplitSubview, RemovingAnAnimatingPaneEndsItsAnimation)
{
    auto view = makeSplitView({{100, 200, 100}});
    RecordingSplitDelegate delegate;
    // Ten seconds, so the animation is surely still running when the pane is taken out.
    delegate.animationTime = 10.0;
    view->setDelegate(&delegate);
    YMSplitSubview *pane = view->subviewAtPosition(0);
    pane->setCanCollapse(true);
    ASSERT_TRUE(pane->collapseWithAnimation());
    view->setDelegate(nullptr);
    // Removing the parent must end the animation and the view's dragging state; the pane then
    // belongs to the test, which deletes it.
    pane->setParent(nullptr);
    EXPECT_FALSE(YMSplitSubview::animating());
    EXPECT_FALSE(view->isDragging());
    delete pane;
}

TEST(SplitSubview, PlainWidgetsAreWrappedInAPaneOfTheirFrame)
{
    YMSplitView view(QRect(0, 0, 300, 100));
    auto *plain = new QWidget;
    plain->setGeometry(20, 30, 120, 100);
    YMSplitSubview *pane = view.addSubview(plain);
    ASSERT_NE(pane, plain);
    EXPECT_EQ(plain->parentWidget(), pane);
    // The pane takes over the frame's size, and the widget moves to the pane's own corner.
    EXPECT_EQ(plain->pos(), QPoint(0, 0));
    EXPECT_EQ(pane->size(), QSize(120, 100));
    EXPECT_EQ(pane->numberOfSubviews(), 1);
}

TEST(SplitSubview, PositionsFollowTheOrderOfThePanes)
{
    auto view = makeSplitView({{100, 100, 100}});
    YMSplitSubview *first = view->subviewAtPosition(0);
    first->setIdentifier(QStringLiteral("first"));
    // Positions count from 0, so 2 is the last of three.
    first->setPosition(2);
    EXPECT_EQ(first->position(), 2);
    EXPECT_EQ(view->subviewWithIdentifier(QStringLiteral("first")), first);
    first->setPosition(0);
    EXPECT_EQ(view->subviewAtPosition(0), first);
}

} // namespace
