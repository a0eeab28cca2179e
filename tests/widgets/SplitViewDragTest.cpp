/*
 * Checks how dividers move, first through SplitDividerMoves with a table of distances, then
 * through mouse events sent to a shown view. The table cases settle the arithmetic of limits and
 * collapsing; the event tests add what surrounds a drag: saving, double clicks, the delegate's
 * veto and the cursor. Both read the outcome as the visible sizes of the panes, where a collapsed
 * pane counts as 0.
 */
#include "SplitViewFixture.h"

#include "platform/settings/UserSettings.h"
#include "support/ScopedUserSetting.h"
#include "widgets/splitview/SplitDividerMoves.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Pane
{
    int size;
    int min = 1;
    bool canCollapse = false;
    bool collapsed = false;
};

// Divider n lies between panes n and n + 1. A negative distance moves it towards the leading side,
// and a pane expected at 0 is collapsed.
struct MoveCase
{
    const char *name;
    std::vector<Pane> panes;
    int divider;
    double distance;
    QList<int> expected;
};

// The view is built from the sizes alone and gets its limits afterwards. A maximum of 0 does not
// hold a pane back, as the cases that grow to 140 or 200 show. Panes are made collapsible before
// they are collapsed, and the last layout gives their space to the others.
std::unique_ptr<YMSplitView> viewOf(const std::vector<Pane> &panes)
{
    SplitViewSetup setup;
    for (const Pane &pane : panes)
        setup.sizes.append(pane.size);
    auto view = makeSplitView(setup);
    for (int index = 0; index < int(panes.size()); ++index) {
        YMSplitSubview *pane = view->subviewAtPosition(index);
        pane->setMinDimensionAndMaxDimension(panes[index].min, 0);
        pane->setCanCollapse(panes[index].canCollapse);
        if (panes[index].collapsed)
            pane->collapse();
    }
    view->adjustSubviews();
    return view;
}

class SplitDividerMoveTest : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(SplitDividerMoveTest, MovesTheDividerWithinThePanesLimits)
{
    const MoveCase &move = GetParam();
    auto view = viewOf(move.panes);
    SplitDividerMoves(*view).track(move.divider, move.distance);
    // The sizes are read only after this call, so that a layout still due has been done.
    view->adjustOutermostIfNeeded();
    EXPECT_EQ(paneSizes(*view), move.expected);
}

// With a minimum of 50 already reached, the middle pane passes a move of -30 on to the first,
// which goes from 100 to 70 while the last gains 30. For a pane of 100 with a minimum of 80, a
// move of -60 would leave 40 and is stopped at 80, but -65 would leave 35 and collapses it.
// Opening it again takes 45 points; 44 leave it shut.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitDividerMoveTest,
    ::testing::Values(
        MoveCase{"TowardsTheLeadingSide", {{100}, {100}, {100}}, 0, -40, {60, 140, 100}},
        MoveCase{"TowardsTheTrailingSide", {{100}, {100}, {100}}, 1, 30, {100, 130, 70}},
        MoveCase{"PastAPaneAtItsMinimum", {{100}, {50, 50}, {100}}, 1, -30, {70, 50, 130}},
        MoveCase{"NotWhenNoPaneCanShrink", {{50, 50}, {100}}, 0, -20, {50, 100}},
        MoveCase{"StopsAtTheMinimum", {{100, 80, true}, {100}}, 0, -60, {80, 120}},
        MoveCase{"CollapsesBelowMostOfTheMinimum", {{100, 80, true}, {100}}, 0, -65, {0, 200}},
        MoveCase{"ACollapsedPaneStaysShut", {{100, 80, true, true}, {100}}, 0, 44, {0, 200}},
        MoveCase{"ACollapsedPaneOpensAtItsMinimum", {{100, 80, true, true}, {100}}, 0, 45, {80, 120}},
        MoveCase{"LessThanAPointChangesNothing", {{100}, {100}}, 0, 0.6, {100, 100}}),
    [](const ::testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

QPoint dividerCentre(const YMSplitView &view, int divider)
{
    return view.dividerRects().at(divider).center();
}

TEST(SplitViewDrag, TheMouseDragsADividerAndTheStateIsSavedOnceAtTheEnd)
{
    const QString name = QStringLiteral("DragTest");
    // Declared before the view, so it is destroyed after it.
    const ScopedUserSetting keep(YMSplitView::defaultsKeyForName(name, false));
    auto view = makeSplitView({{100, 100, 100}});
    view->setAutosaveName(name, SplitRecursion::ThisView);
    // A view does not save before its first restore, so without this call the count at the end
    // would stay 0.
    view->restoreState(SplitRecursion::ThisView);
    int saves = 0;
    // The comparison adds 1 for the key of this view and 0 for any other setting that changes.
    QObject::connect(&UserSettings::standard(), &UserSettings::valueChanged, view.get(),
                     [&](const QString &key) { saves += key == YMSplitView::defaultsKeyForName(name, false); });

    const QPoint press = dividerCentre(*view, 0);
    QTest::mousePress(view.get(), Qt::LeftButton, {}, press);
    EXPECT_TRUE(view->isDragging());
    QTest::mouseMove(view.get(), press - QPoint(20, 0));
    // Distances count from the press, not from the previous move: the pane loses 40, not 60. The 3
    // points across the drag have no effect.
    QTest::mouseMove(view.get(), press - QPoint(40, 3));
    EXPECT_EQ(paneSizes(*view), QList<int>({60, 140, 100}));
    EXPECT_EQ(saves, 0) << "nothing is saved during the drag";
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, press - QPoint(40, 3));
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(UserSettings::standard().stringForKey(YMSplitView::defaultsKeyForName(name, false)),
              QStringLiteral("3 60 140 100"));
}

TEST(SplitViewDrag, DoubleClickCollapsesTheSmallerPaneOrTheTrailingOfEqualOnes)
{
    auto view = viewOf({{80, 1, true}, {120, 1, true}});
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, dividerCentre(*view, 0));
    EXPECT_EQ(paneSizes(*view), QList<int>({0, 200}));
    // The centre is asked for again because the divider has moved to the leading edge along with
    // the collapse.
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, dividerCentre(*view, 0));
    EXPECT_EQ(paneSizes(*view), QList<int>({80, 120})) << "a second double click opens it again";

    auto equal = viewOf({{100, 1, true}, {100, 1, true}});
    QTest::mouseDClick(equal.get(), Qt::LeftButton, {}, dividerCentre(*equal, 0));
    EXPECT_EQ(paneSizes(*equal), QList<int>({200, 0}));
}

TEST(SplitViewDrag, APressTheDelegateRefusesDoesNothing)
{
    auto view = makeSplitView({{100, 100}});
    RecordingSplitDelegate delegate;
    delegate.handlesEvents = false;
    view->setDelegate(&delegate);
    const QPoint press = dividerCentre(*view, 0);
    QTest::mousePress(view.get(), Qt::LeftButton, {}, press);
    EXPECT_FALSE(view->isDragging());
    QTest::mouseMove(view.get(), press + QPoint(30, 0));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, press + QPoint(30, 0));
    EXPECT_EQ(paneSizes(*view), QList<int>({100, 100}));
    // The delegate was declared after the view and is destroyed first, so the view must let go of
    // it here.
    view->setDelegate(nullptr);
}

TEST(SplitViewDrag, ThePointerOverADividerShowsItsCursor)
{
    auto view = makeSplitView({{100, 100}, 4, true});
    ASSERT_EQ(view->cursorAreas().size(), 1);
    EXPECT_EQ(view->cursorAreas().first().kind, YMSplitView::HorizontalDividerCursor);
    QTest::mouseMove(view.get(), dividerCentre(*view, 0));
    EXPECT_EQ(view->QWidget::cursor().shape(), Qt::SizeVerCursor);
    // A Qt widget without a cursor of its own shows that of its parent, so the panes need their
    // own arrow or the divider's cursor would appear over them too.
    EXPECT_EQ(view->subviewAtPosition(0)->cursor().shape(), Qt::ArrowCursor) << "not over the panes";
}

} // namespace
