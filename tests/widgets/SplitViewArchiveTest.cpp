/*
 * Turns a built OVSplitView into its archived form with SplitViewArchive and checks what comes
 * back. One builder supplies the view for both the round trip and the damage cases. Each damage
 * case edits a fresh map made from that view before handing it to the reader, so a refusal comes
 * down to that one edit. Every refusal must leave a message as well as no view.
 */
#include "SplitViewFixture.h"

#include "widgets/WidgetsConstants.h"
#include "widgets/splitview/OVSplitView.h"
#include "widgets/splitview/SplitViewArchive.h"

#include <gtest/gtest.h>

namespace {

// The lengths add up exactly: 300 and 200 for the panes plus 8 for the divider image make the 508
// of the view, so the layout at the end has nothing to redistribute and the tests can count on a
// width of 200 for the second pane.
std::unique_ptr<OVSplitView> archivedWindowView()
{
    auto view = std::make_unique<OVSplitView>(QRect(0, 0, 508, 300));
    QImage grip(8, 20, QImage::Format_ARGB32);
    grip.fill(Qt::gray);
    view->setDivider(grip);
    view->setBackground(QColor(10, 20, 30));
    view->setAutosaveName(QStringLiteral("Archived"), SplitRecursion::ThisView);
    YMSplitSubview *page = view->addSubview(new YMSplitSubview(QRect(0, 0, 300, 300)));
    page->setIdentifier(QStringLiteral("page"));
    YMSplitSubview *events = view->addSubview(new YMSplitSubview(QRect(0, 0, 200, 300)));
    events->setIdentifier(QStringLiteral("events"));
    events->setTag(7);
    events->setMinDimensionAndMaxDimension(120, 400);
    events->setCanCollapse(true);
    view->adjustSubviews();
    return view;
}

TEST(SplitViewArchive, AViewComesBackWithItsPanesAndACollapsedPaneStillCollapsed)
{
    auto view = archivedWindowView();
    view->subviewAtPosition(1)->collapse();
    view->adjustSubviews();
    const QVariantMap form = SplitViewArchive::archivedForm(*view);
    // A collapsed pane is archived far outside the view: the first number of its frame must be a
    // million or more.
    EXPECT_GE(form.value(YMSplitSubviewsKey).toList().at(1).toMap().value(YMSplitFrameKey).toList().first().toDouble(),
              1000000.0);

    QString error;
    std::unique_ptr<YMSplitSubview> copy = SplitViewArchive::unarchivedData(SplitViewArchive::archivedData(*view), &error);
    ASSERT_TRUE(copy) << error.toStdString();
    // The archive answers the base pane type, so the cast also checks that the right class was
    // built. The copy keeps the ownership.
    auto *restored = qobject_cast<OVSplitView *>(copy.get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->autosaveName(), QStringLiteral("Archived"));
    EXPECT_EQ(restored->background(), QColor(10, 20, 30));
    EXPECT_EQ(restored->dividerThickness(), 8);
    // Having an autosave name is not enough to write under it; a view must go through a restore
    // first.
    EXPECT_FALSE(restored->canSaveState());
    YMSplitSubview *events = restored->subviewWithIdentifier(QStringLiteral("events"));
    ASSERT_TRUE(events);
    EXPECT_EQ(events->tag(), 7);
    EXPECT_EQ(events->minDimension(), 120.0);
    EXPECT_EQ(events->maxDimension(), 400.0);
    EXPECT_TRUE(events->isCollapsed());
    EXPECT_EQ(events->savedSize(), QSize(200, 300));
    restored->adjustSubviews();
    // The pane held 200 of the 500 points left beside the divider, and the same share of the same
    // length gives 200 again.
    EXPECT_EQ(events->expand(), 200.0) << "its remembered share of the pane space";
}

// A plain function pointer holds the edit, so the lambdas below cannot capture anything.
struct Damage
{
    const char *name;
    void (*apply)(QVariantMap &form);
};

// Hands out a copy kept in a static variable, which the next call overwrites. Edits reach the form
// only through replaceFirstPane, and the form must have at least one pane.
QVariantMap &firstPane(QVariantMap &form)
{
    static QVariantMap pane;
    pane = form.value(YMSplitSubviewsKey).toList().first().toMap();
    return pane;
}

void replaceFirstPane(QVariantMap &form, const QVariantMap &pane)
{
    QVariantList panes = form.value(YMSplitSubviewsKey).toList();
    panes[0] = pane;
    form.insert(YMSplitSubviewsKey, panes);
}

class DamagedArchiveTest : public ::testing::TestWithParam<Damage>
{
};

TEST_P(DamagedArchiveTest, IsRefusedWithAMessage)
{
    auto view = archivedWindowView();
    QVariantMap form = SplitViewArchive::archivedForm(*view);
    GetParam().apply(form);
    QString error;
    EXPECT_FALSE(SplitViewArchive::unarchived(form, &error));
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedArchiveTest,
    ::testing::Values(
        Damage{"UnknownClass", [](QVariantMap &form) { form.insert(YMSplitClassKey, QStringLiteral("QProcess")); }},
        Damage{"UnknownKey", [](QVariantMap &form) { form.insert(QStringLiteral("script"), 1); }},
        Damage{"WrongType", [](QVariantMap &form) { form.insert(YMSplitIsHorizontalKey, QStringLiteral("yes")); }},
        Damage{"HugeFrame",
               [](QVariantMap &form) { form.insert(YMSplitFrameKey, QVariantList{0.0, 0.0, 1e9, 10.0}); }},
        Damage{"ShortFrame", [](QVariantMap &form) { form.insert(YMSplitFrameKey, QVariantList{0.0, 0.0}); }},
        Damage{"NotANumber",
               [](QVariantMap &form) {
                   QVariantMap pane = firstPane(form);
                   pane.insert(YMSplitFractionKey, std::nan(""));
                   replaceFirstPane(form, pane);
               }},
        Damage{"PaneWithViewKeys",
               [](QVariantMap &form) {
                   QVariantMap pane = firstPane(form);
                   // The key is valid in the dictionary of a split view, but this pane is a plain
                   // one.
                   pane.insert(YMSplitAutosaveNameKey, QStringLiteral("x"));
                   replaceFirstPane(form, pane);
               }},
        Damage{"BadImage", [](QVariantMap &form) { form.insert(YMSplitDividerKey, QByteArray("not a picture")); }},
        Damage{"TooDeep",
               [](QVariantMap &form) {
                   // Each round wraps the previous result as the only pane of another copy of the
                   // view, so 20 rounds put 20 views around the original. The form is replaced
                   // only after the loop, because every round still copies it.
                   QVariantMap nested = form;
                   for (int level = 0; level < 20; ++level) {
                       QVariantMap outer = form;
                       outer.insert(YMSplitSubviewsKey, QVariantList{nested});
                       nested = outer;
                   }
                   form = nested;
               }}),
    [](const ::testing::TestParamInfo<Damage> &info) { return std::string(info.param.name); });

TEST(SplitViewArchive, DataThatIsNoArchiveIsRefused)
{
    QString error;
    // The length is given because the second byte is zero; without it the array would end after
    // the first byte.
    EXPECT_FALSE(SplitViewArchive::unarchivedData(QByteArray("\xff\x00garbage", 9), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
