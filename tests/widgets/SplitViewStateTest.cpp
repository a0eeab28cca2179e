/*
 * Checks the text line that holds the layout of a split view and how it travels through
 * UserSettings. The line has the number of panes and then one part per pane; a line that does not
 * fit is refused as a whole. A view writes its line under a key made from its autosave name and
 * direction, but only after a first restore, so the tests name the view, restore it and then
 * change it. Nested views get derived names and keys of their own.
 */
#include "SplitViewFixture.h"

#include "platform/settings/UserSettings.h"
#include "support/ScopedUserSetting.h"

#include <gtest/gtest.h>

namespace {

// Without divider thickness the panes fill the 400 of the view exactly, so sizes in a state line
// that add up to 400 survive a layout unchanged. Only the middle pane can collapse.
std::unique_ptr<YMSplitView> threePanes()
{
    auto view = makeSplitView({{120, 80, 200}, 0});
    view->subviewAtPosition(1)->setCanCollapse(true);
    return view;
}

TEST(SplitViewState, TheStateLineHoldsSizesFractionsCollapsedAndHiddenPanes)
{
    auto view = threePanes();
    // The decimals carry the rounding remainder, a minus sign marks a collapsed pane with the size
    // it will open to, and a trailing H marks a hidden one.
    const QString state = QStringLiteral("3 120.25 -80 200H");
    ASSERT_TRUE(view->setStateFromString(state));
    // Compared before any layout, because a layout would give the whole length to the first pane
    // and change the line.
    EXPECT_EQ(view->stringWithSavedState(), state);
    EXPECT_TRUE(view->subviewAtPosition(1)->isCollapsed());
    EXPECT_TRUE(view->subviewAtPosition(2)->isHidden());
    view->adjustSubviews();
    EXPECT_EQ(view->subviewAtPosition(0)->width(), 400) << "the only expanded, visible pane takes the length";
}

class RefusedStateTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(RefusedStateTest, ADamagedOrMismatchedLineChangesNothing)
{
    auto view = threePanes();
    const QString before = view->stringWithSavedState();
    EXPECT_FALSE(view->setStateFromString(QString::fromLatin1(GetParam())));
    // Some of the lines begin with valid parts, such as 3 100 abc 100. Had those been applied
    // before the bad one was found, the first pane would be 100 instead of 120.
    EXPECT_EQ(view->stringWithSavedState(), before);
    EXPECT_EQ(paneSizes(*view), QList<int>({120, 80, 200}));
}

// The line with two spaces has the right count of parts, but the middle one is empty. The words
// nan and inf need a refusal of their own because Qt reads both as numbers, and 1e300 is finite
// but far beyond any view.
INSTANTIATE_TEST_SUITE_P(Lines, RefusedStateTest,
                         ::testing::Values("", "3", "2 100 100", "3 100 100", "3 100 100 100 100", "x 100 100 100",
                                           "3 100 abc 100", "3 100 nan 100", "3 100 inf 100", "3 100  100",
                                           "3 1e300 100 100", "3 100 100 100HH"));

TEST(SplitViewState, AZeroPartIsACollapsedPane)
{
    auto view = threePanes();
    // A bare 0 is enough to collapse the pane; no minus sign is needed.
    ASSERT_TRUE(view->setStateFromString(QStringLiteral("3 200 0 200")));
    view->adjustSubviews();
    EXPECT_EQ(paneSizes(*view), QList<int>({200, 0, 200}));
}

TEST(SplitViewState, SavedAfterALayoutAndRestoredByTheNextView)
{
    const QString name = QStringLiteral("RoundTrip");
    const ScopedUserSetting keep(YMSplitView::defaultsKeyForName(name, false));
    QList<int> leftSizes;
    double collapsedDimension = 0.0;
    {
        auto view = threePanes();
        view->setAutosaveName(name, SplitRecursion::Nested);
        EXPECT_FALSE(view->saveState(SplitRecursion::ThisView)) << "nothing is saved before the first restore";
        // This does the first restore for the view, and from here on it may save.
        view->awakeFromNib();
        view->subviewAtPosition(0)->setDimension(150);
        view->subviewAtPosition(1)->collapse();
        view->adjustSubviews();
        leftSizes = paneSizes(*view);
        // The visible size of the collapsed pane is 0, while dimension() still answers the size it
        // will open to. Both must come through the settings.
        collapsedDimension = view->subviewAtPosition(1)->dimension();
    }
    ASSERT_EQ(leftSizes.at(1), 0);
    // The first view is gone by now, so the sizes can only come from what it left in the settings.
    auto view = threePanes();
    view->setAutosaveName(name, SplitRecursion::Nested);
    EXPECT_TRUE(view->restoreState(SplitRecursion::Nested));
    view->adjustSubviews();
    EXPECT_EQ(paneSizes(*view), leftSizes);
    EXPECT_EQ(view->subviewAtPosition(1)->dimension(), collapsedDimension) << "opens at its size again";
}

TEST(SplitViewState, ADamagedSavedStateLeavesTheLayoutAsBuilt)
{
    const QString name = QStringLiteral("Damaged");
    const QString key = YMSplitView::defaultsKeyForName(name, false);
    const ScopedUserSetting keep(key);
    // The count and the first part are valid, so only the middle one spoils the line.
    UserSettings::standard().setObject(QStringLiteral("3 12 rubbish -7"), key);
    auto view = threePanes();
    view->setAutosaveName(name, SplitRecursion::ThisView);
    EXPECT_FALSE(view->restoreState(SplitRecursion::ThisView));
    view->adjustSubviews();
    EXPECT_EQ(paneSizes(*view), QList<int>({120, 80, 200}));
    // A restore that fails does not keep the view from saving afterwards.
    EXPECT_EQ(UserSettings::standard().stringForKey(key), QStringLiteral("3 120 80 200"))
        << "the layout as built replaces the damaged line";
}

TEST(SplitViewState, RenamingForgetsTheStateUnderTheOldName)
{
    const QString oldKey = YMSplitView::defaultsKeyForName(QStringLiteral("Old"), true);
    const ScopedUserSetting keepOld(oldKey);
    const ScopedUserSetting keepOldVertical(YMSplitView::defaultsKeyForName(QStringLiteral("Old"), false));
    // The entry lies under the key for the horizontal direction although the view has its panes
    // side by side, so the last check shows that renaming clears the old name for the other
    // direction too.
    UserSettings::standard().setObject(QStringLiteral("1 10"), oldKey);
    auto view = threePanes();
    view->setAutosaveName(QStringLiteral("Old"), SplitRecursion::ThisView);
    EXPECT_TRUE(UserSettings::standard().userObjectForKey(oldKey).isValid()) << "the same name keeps it";
    view->setAutosaveName(QStringLiteral("New"), SplitRecursion::ThisView);
    EXPECT_FALSE(UserSettings::standard().userObjectForKey(oldKey).isValid());
}

TEST(SplitViewState, NestedViewsAreNamedAfterTheirPlaceAndKeepTheirStatesInTheArray)
{
    // Spelled out in full to pin the format of the key: the outer name, the position counted from
    // 0 in brackets, then H for a horizontal view.
    const QString nestedKey = QStringLiteral("YMSplitView Main[2] H");
    const ScopedUserSetting keepOuter(YMSplitView::defaultsKeyForName(QStringLiteral("Main"), false));
    const ScopedUserSetting keepNested(nestedKey);
    auto view = makeSplitView({{100, 100}, 4});
    auto *nested = new YMSplitView(QRect(0, 0, 100, 100));
    nested->addSubview(new YMSplitSubview(QRect(0, 0, 100, 40)));
    nested->addSubview(new YMSplitSubview(QRect(0, 0, 100, 60)));
    view->addSubview(nested);
    view->adjustSubviews();
    ASSERT_TRUE(nested->isHorizontal()) << "across its outer view";
    view->setAutosaveName(QStringLiteral("Main"), SplitRecursion::Nested);
    EXPECT_EQ(nested->autosaveName(), QStringLiteral("Main[2]"));
    // Needed before the save below, which would otherwise be turned down.
    view->restoreState(SplitRecursion::Nested);
    EXPECT_TRUE(view->saveState(SplitRecursion::Nested));
    EXPECT_EQ(YMSplitView::defaultsKeyForName(nested->autosaveName(), nested->isHorizontal()), nestedKey);
    EXPECT_TRUE(UserSettings::standard().userObjectForKey(nestedKey).isValid());

    const QVariantList states = view->arrayWithStates();
    // The first entry is the line of the outer view, and the entry for pane n follows at n + 1.
    // The two plain panes have invalid entries; the nested view at position 2 has its own list at
    // index 3, built the same way.
    ASSERT_EQ(states.size(), 4);
    EXPECT_FALSE(states.at(1).isValid());
    EXPECT_EQ(states.at(3).toList().first().toString(), nested->stringWithSavedState());
    EXPECT_TRUE(view->setStatesFromArray(states));
    QVariantList wrong = states;
    wrong[3] = QVariant();
    EXPECT_FALSE(view->setStatesFromArray(wrong)) << "a nested view needs its own array";
}

} // namespace
