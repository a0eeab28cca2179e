/*
 * Checks how a length is shared among panes, at two levels. The fitting tests call
 * fitSplitSubviews on bare records, without widgets, and compare whole sizes plus the fractions
 * that rounding left over. The layout tests then resize, hide, collapse and animate real views and
 * look at the geometry of panes, dividers and contents. At both levels the dividers are taken off
 * first and only the rest is shared.
 */
#include "SplitViewFixture.h"

#include "widgets/splitview/SplitViewFitting.h"

#include <QElapsedTimer>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A size of 0 stands for a collapsed pane, and the default limits are wide enough not to matter in
// these cases.
struct PaneSpec
{
    double size;
    double min = 1.0;
    double max = 1000000.0;
    bool canCollapse = false;
    bool animating = false;
};

// An excepted index of -1 means that no pane is held at its size. Where fits is false the panes
// cannot fill the length, and the total is not compared.
struct FittingCase
{
    const char *name;
    std::vector<PaneSpec> panes;
    double available;
    int excepted;
    std::vector<double> expectedSizes;
    bool fits = true;
};

std::vector<SplitSubviewCache> recordsOf(const std::vector<PaneSpec> &panes)
{
    std::vector<SplitSubviewCache> records;
    for (const PaneSpec &pane : panes) {
        SplitSubviewCache record;
        record.size = pane.size;
        record.minDimension = pane.min;
        record.maxDimension = pane.max;
        record.canCollapse = pane.canCollapse;
        record.animating = pane.animating;
        records.push_back(record);
    }
    return records;
}

class SplitViewFittingTest : public ::testing::TestWithParam<FittingCase>
{
};

TEST_P(SplitViewFittingTest, SharesTheLengthWithinTheLimits)
{
    const FittingCase &fitting = GetParam();
    std::vector<SplitSubviewCache> records = recordsOf(fitting.panes);
    SplitFittingInput input;
    input.available = fitting.available;
    input.excepted = fitting.excepted;
    // The check also keeps -1 from being used as an index.
    if (fitting.excepted >= 0)
        input.exceptedDimension = fitting.panes[fitting.excepted].size;
    // Outside a scroll view there is no length to answer, only the records change.
    EXPECT_FALSE(fitSplitSubviews(records, input));
    std::vector<double> sizes;
    double total = 0.0;
    for (const SplitSubviewCache &record : records) {
        sizes.push_back(record.size);
        // Size and fraction together give the exact share, so their sum over the expanded panes
        // must come back to the available length.
        if (record.isExpanded())
            total += record.size + record.fraction;
        // Sizes are rounded to the nearest whole number, so a remainder is at most half a point
        // either way; the 1e-9 allows for floating-point error.
        EXPECT_GT(record.fraction, -0.5 - 1e-9);
        EXPECT_LE(record.fraction, 0.5 + 1e-9);
    }
    EXPECT_EQ(sizes, fitting.expectedSizes);
    if (fitting.fits) {
        EXPECT_NEAR(total, fitting.available, 1.0);
    }
}

// A pane stopped by a limit leaves the rest to the others in proportion. In MaximumFixesAPane
// equal shares of 600 would be 200, so the middle one stays at 120 and the others split 480. In
// MinimumFixesAPane the first keeps 90 and the remaining 110 go 2 to 1, 73.33 and 36.67, rounded
// to 73 and 37. In TooShortCollapsesTheFirstCollapsible three minimums of 100 exceed 250, so one
// pane closes and two get 125. In TooLongReopensTheFirstCollapsed two maximums of 100 cannot fill
// 300, so the closed pane opens with the missing 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitViewFittingTest,
    ::testing::Values(
        FittingCase{"GrowsInProportion", {{100}, {200}, {100}}, 600, -1, {150, 300, 150}},
        FittingCase{"MaximumFixesAPane", {{100}, {100, 1, 120}, {100}}, 600, -1, {240, 120, 240}},
        FittingCase{"MinimumFixesAPane", {{100, 90}, {200}, {100}}, 200, -1, {90, 73, 37}},
        FittingCase{"TooShortCollapsesTheFirstCollapsible",
                    {{100, 100, 1e6, true}, {100, 100, 1e6, true}, {100, 100, 1e6, true}},
                    250,
                    -1,
                    {0, 125, 125}},
        FittingCase{"TooLongReopensTheFirstCollapsed", {{0, 50}, {100, 1, 100}, {100, 1, 100}}, 300, -1, {100, 100, 100}},
        FittingCase{"AllCollapsedOpensTheFirst", {{0, 30}, {0, 30}, {0, 30}}, 200, -1, {200, 0, 0}},
        FittingCase{"ExceptedPaneKeepsItsSize", {{100}, {100}, {100}}, 400, 1, {150, 100, 150}},
        FittingCase{"ExceptedPaneGivesWayToLimits", {{100, 1, 100}, {100}, {100, 1, 100}}, 400, 1, {100, 200, 100}},
        FittingCase{"AnimatingPaneKeepsItsSize", {{50, 1, 1e6, false, true}, {100}, {100}}, 500, -1, {50, 225, 225}},
        FittingCase{"NonCollapsiblePanesStayAtTheirMinimum", {{100, 100}, {100, 100}}, 150, -1, {100, 100}, false}),
    [](const ::testing::TestParamInfo<FittingCase> &info) { return std::string(info.param.name); });

TEST(SplitViewFitting, KeepsTheRoundingRemaindersInTheFractions)
{
    std::vector<SplitSubviewCache> records = recordsOf({{100}, {100}, {100}});
    SplitFittingInput input;
    input.available = 301;
    fitSplitSubviews(records, input);
    for (const SplitSubviewCache &record : records) {
        EXPECT_EQ(record.size, 100);
        // 301 over three panes is 100.33 each. The fitting hands the odd point to no pane; that is
        // left to the layout of the view.
        EXPECT_NEAR(record.fraction, 1.0 / 3.0, 1e-9);
    }
}

TEST(SplitViewFitting, InAScrollViewAnswersTheLengthThePanesNeed)
{
    std::vector<SplitSubviewCache> records = recordsOf({{100}, {50, 80}});
    SplitFittingInput input;
    input.available = 10;
    input.dividerLength = 4;
    input.inScrollView = true;
    // The answer is 100 + 50 plus 4 for the divider. Neither the available 10 nor the minimum of
    // 80 plays a part.
    EXPECT_EQ(fitSplitSubviews(records, input), std::optional<double>(154));
    EXPECT_EQ(records[1].size, 50) << "no limits apply in a scroll view";
}

TEST(SplitViewLayout, AResizedViewSharesItsLengthAndPlacesPanesAndDividers)
{
    auto view = makeSplitView({{100, 200, 100}, 4});
    ASSERT_EQ(view->width(), 408);
    view->resize(608, 100);
    // Two dividers take 8 of the 608, and the 400 that the panes had grow to 600, half as much
    // again. The second pane therefore starts at 150 + 4 = 154, and the second divider at 154 +
    // 300 = 454.
    EXPECT_EQ(paneSizes(*view), QList<int>({150, 300, 150}));
    EXPECT_EQ(view->subviewAtPosition(1)->geometry(), QRect(154, 0, 300, 100));
    EXPECT_EQ(view->dividerRects(), QList<QRect>({QRect(150, 0, 4, 100), QRect(454, 0, 4, 100)}));
}

TEST(SplitViewLayout, TheLastPaneTakesTheLeftoverOfTheRounding)
{
    auto view = makeSplitView({{100, 100, 100}, 4});
    view->resize(309, 100);
    EXPECT_EQ(paneSizes(*view), QList<int>({100, 100, 101}));
    // The exact share is 100.33 but the pane is 101 wide, so its fraction is -0.67. Size and
    // fraction still add up to the share, which is what lets the next layout start from exact
    // values.
    EXPECT_NEAR(view->subviewAtPosition(2)->fraction(), 1.0 / 3.0 - 1.0, 1e-9);
    // Going to another length and back would shift the panes if the rounded sizes alone were
    // carried over.
    view->resize(408, 100);
    view->resize(309, 100);
    EXPECT_EQ(paneSizes(*view), QList<int>({100, 100, 101})) << "repeated layouts do not drift";
}

TEST(SplitViewLayout, AHiddenPaneTakesNoSpaceAndHasNoDivider)
{
    auto view = makeSplitView({{100, 100, 100}, 4, true});
    view->subviewAtPosition(1)->hide();
    EXPECT_EQ(view->dividerRects().size(), 1);
    // The view is 308 high. With one pane hidden a single divider of 4 remains, which leaves 304.
    EXPECT_EQ(view->subviewAtPosition(0)->height() + view->subviewAtPosition(2)->height(), 304);
    // QRect::bottom() is the last row inside the rectangle, hence the 1 less than the height.
    EXPECT_EQ(view->subviewAtPosition(2)->geometry().bottom(), view->height() - 1);
    view->subviewAtPosition(1)->show();
    EXPECT_EQ(view->dividerRects().size(), 2);
    EXPECT_EQ(view->subviewAtPosition(1)->height(), 100) << "a pane shown again keeps its size";
}

TEST(SplitViewLayout, SettingADimensionKeepsItAndTheOthersGiveWay)
{
    auto view = makeSplitView({{100, 100, 100}, 4});
    view->subviewAtPosition(0)->setDimension(160);
    // The panes share 300, so 160 for the first leaves 140, or 70 for each of the others.
    EXPECT_EQ(paneSizes(*view), QList<int>({160, 70, 70}));
}

TEST(SplitViewLayout, APaneOutsideItsLimitsLeavesItsContentsAlone)
{
    auto view = makeSplitView({{100, 100}, 4});
    YMSplitSubview *pane = view->subviewAtPosition(0);
    auto *content = new QWidget(pane);
    content->setGeometry(0, 0, 100, 100);
    pane->setMinDimensionAndMaxDimension(80, 0);
    pane->setCanCollapse(true);
    pane->collapse();
    // The contents are not squeezed along with the pane, so they already have the right width when
    // it opens.
    EXPECT_EQ(content->width(), 100) << "collapsed contents keep their layout";
    pane->expand();
    EXPECT_EQ(pane->width(), content->width());
}

// A pane opened with an animation to a share of the view that is no whole
// number of pixels (as a divider dragged leaves it): its last step fills
// the pane with its contents.
TEST(SplitViewLayout, AnAnimatedExpandToAShareOfNoWholeSizeFillsThePaneWithItsContents)
{
    auto view = makeSplitView({{100, 200}, 4});
    RecordingSplitDelegate delegate;
    // The delegate supplies the duration, in place of the empty answer it gives by default.
    delegate.animationTime = 0.1;
    view->setDelegate(&delegate);
    YMSplitSubview *pane = view->subviewAtPosition(0);
    auto *content = new QWidget(pane);
    content->setGeometry(pane->rect());
    content->show();
    pane->setMinDimensionAndMaxDimension(80, 0);
    pane->setCanCollapse(true);
    pane->collapse();
    // Set while the pane is collapsed, this is the size it will open to.
    pane->setDimension(150.6);
    ASSERT_TRUE(pane->expandWithAnimation());
    QElapsedTimer clock;
    clock.start();
    // The expansion goes on after the call returns, and qWait runs the event loop that drives it.
    // The limit of ten seconds turns a stuck animation into a failed check instead of an endless
    // loop.
    while (YMSplitSubview::animating() && clock.elapsed() < 10000)
        QTest::qWait(5);
    EXPECT_EQ(pane->visibleDimension(), 150.0);
    EXPECT_EQ(content->geometry(), pane->rect());
    // The delegate is destroyed before the view, which must not keep a pointer to it.
    view->setDelegate(nullptr);
}

} // namespace

namespace {

TEST(SplitViewLayout, AWidgetAddedFillsItsPaneFromTheStartAndAfterEveryChange)
{
    YMSplitView view(QRect(0, 0, 400, 300));
    view.setVertical(true);
    // One sized before it had a place, one that takes its preferred size
    // when it is first shown, as a window's parts do.
    auto *page = new QWidget;
    page->resize(640, 480);
    auto *list = new QScrollArea;
    YMSplitSubview *pagePane = view.addSubview(page);
    YMSplitSubview *listPane = view.addSubview(list);
    listPane->setCanCollapse(true);
    listPane->setMinDimensionAndMaxDimension(80, 0);
    view.adjustSubviews();
    // The trace names the step in a failure message, since the same checks run after each one. A
    // collapsed pane is passed over because its contents keep the layout they had.
    const auto expectFilled = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(page->geometry(), pagePane->rect());
        if (!listPane->isCollapsed()) {
            EXPECT_EQ(list->geometry(), listPane->rect());
        }
    };
    expectFilled("set up");
    view.show();
    view.resize(500, 350);
    expectFilled("resized");
    listPane->setDimension(120);
    expectFilled("divider moved");
    // Taken while the list is open at 120, so restoring it later has to undo the resize and the
    // collapse that follow.
    const QString state = view.stringWithSavedState();
    listPane->collapse();
    // Resized while the list is collapsed, so its contents have to catch up when it opens.
    view.resize(450, 200);
    listPane->expand();
    expectFilled("collapsed, resized and expanded");
    ASSERT_TRUE(view.setStateFromString(state));
    view.adjustSubviews();
    expectFilled("restored");
}

} // namespace
