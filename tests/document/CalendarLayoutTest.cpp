/*
 * Checks how a calendar layout behaves when it is edited, undone, fitted to paper and zoomed. The
 * tests change a layout supplied by the fixture, end the event loop turn with settle() or
 * EventLoopTurn::finish(), and then look at its stored values, its undo history, the notifications
 * it posted and the elements on its pages. Ending the turn matters because redraw requests are
 * gathered until then, and because undo is tried after the edits of a turn have become a step. The
 * zoom arithmetic is also checked on its own, with plain numbers and no layout.
 */
#include "LayoutFixture.h"

#include "document/DocumentConstants.h"
#include "document/LayoutZoom.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/archive/Archive.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "support/OneUndoStep.h"
#include "support/ScopedDefaultLocale.h"
#include "support/ScopedUserSetting.h"
#include "support/StoredValues.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// An element that records what its layout tells it.
class RecordingElement : public DisplayItem
{
public:
    // The overrides note the call and leave out the base class, so the recorded lines tell what
    // the layout asked for, not what an element made of it.
    void autoResizeWidthWithLayoutPriorWidth(float prior, float newWidth) override
    {
        calls << QStringLiteral("width %1 to %2").arg(prior).arg(newWidth);
    }
    void autoResizeHeightWithLayoutPriorHeight(float prior, float newHeight) override
    {
        calls << QStringLiteral("height %1 to %2").arg(prior).arg(newHeight);
    }
    void preUndoMgrPageChange() override { calls << QStringLiteral("page changes by undo"); }

    QStringList calls;
};

// Gives the layout's state as one text for comparison before and after an undo. The two colours
// are added as the getters return them, because they are decoded from archives: a getter still
// holding an old colour would show up here even if the stored bytes were right.
std::string layoutSnapshot(const CalendarLayout &layout)
{
    QStringList lines = storedValueLines(layout, CalendarLayout::keys());
    // HexArgb puts the alpha first, so QColor(9, 8, 7, 6) becomes #06090807 and a lost
    // transparency changes the text.
    lines << layout.backgroundColor().name(QColor::HexArgb) << layout.backgroundEndColor().name(QColor::HexArgb);
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Both arguments are in points. The exact match keeps an odd size such as 612.7 by 800.2 from
// being taken for the standard paper nearest to it, which would alter the fractions the size test
// relies on.
PrintInfo paperOf(const QSizeF &points, const QMarginsF &margins)
{
    return PrintInfo(QPageLayout(QPageSize(points, QPageSize::Point, QStringLiteral("Test paper"), QPageSize::ExactMatch),
                                 QPageLayout::Portrait, margins, QPageLayout::Point));
}

} // namespace

TEST_F(LayoutTest, EachSetterIsOneStepNamedForItsAttribute)
{
    // A row pairs the key of the undo step's name with the edit that should produce it. The value
    // has to differ from what the fixture's layout holds, or the snapshots around the edit would
    // be equal and show nothing. The last two arguments let the helper settle the layout and take
    // its snapshot.
    expectEachEditOneUndoStep<CalendarLayout>(*undo(), *layout, {
        {"CalendarLayoutChangeTitleActionName", [](CalendarLayout &l) { l.setTitle(QStringLiteral("Wall")); }},
        {"CalendarLayoutWidthActionName", [](CalendarLayout &l) { l.setWidth(700); }},
        {"CalendarLayoutHeightActionName", [](CalendarLayout &l) { l.setHeight(500); }},
        {"CalendarLayoutLeftMarginActionName", [](CalendarLayout &l) { l.setLeftMargin(7); }},
        {"CalendarLayoutRightMarginActionName", [](CalendarLayout &l) { l.setRightMargin(8); }},
        {"CalendarLayoutTopMarginActionName", [](CalendarLayout &l) { l.setTopMargin(9); }},
        {"CalendarLayoutBottomMarginActionName", [](CalendarLayout &l) { l.setBottomMargin(10); }},
        {"CalendarLayoutFillStyleActionName", [](CalendarLayout &l) { l.setBackgroundColorMode(2); }},
        {"CalendarLayoutColorActionName", [](CalendarLayout &l) { l.setBackgroundColor(QColor(1, 2, 3)); }},
        {"CalendarLayoutEndColorActionName", [](CalendarLayout &l) { l.setBackgroundEndColor(QColor(9, 8, 7, 6)); }},
        {"CalendarLayoutGradientAngleActionName", [](CalendarLayout &l) { l.setBackgroundColorAngle(33); }},
    }, [this] { settle(); }, [this] { return layoutSnapshot(*layout); });
}

TEST_F(LayoutTest, ANewLayoutHasAWhiteToBlackBackgroundAndAPictureHolder)
{
    auto *fresh = context()->insertNewObject<CalendarLayout>(QStringLiteral("CalendarLayout"));
    EXPECT_EQ(fresh->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(fresh->backgroundEndColor(), QColor(Qt::black));
    ASSERT_NE(fresh->backgroundImage(), nullptr);
    EXPECT_EQ(fresh->backgroundImage()->calendarLayout(), fresh);
    // Nothing stored reads as white, and a stride below one as the model's.
    fresh->setBackgroundEndColorData(QByteArray());
    // The end colour was black a moment ago, so white shows that empty data replaces the
    // remembered colour instead of leaving it in place.
    EXPECT_EQ(fresh->backgroundEndColor(), QColor(Qt::white));
    EXPECT_EQ(fresh->printStride(), 1);
    fresh->setPrintStride(0);
    EXPECT_EQ(fresh->printStride(), 1);
    fresh->setPrintStride(3);
    EXPECT_EQ(fresh->printStride(), 3);
}

TEST_F(LayoutTest, RenamingTellsTheLayoutsListAtOnceAndAgainWhenUndone)
{
    int told = 0;
    const NotificationObserver renamed = NotificationCenter::defaultCenter().addObserver(
        CalendarLayoutTitleChangedNotification, static_cast<const ManagedObject *>(layout),
        [&told](const Notification &) { ++told; });
    layout->setTitle(QStringLiteral("Kitchen"));
    // Counted before the turn ends: a rename is announced inside setTitle, unlike redraws, which
    // wait for the turn.
    EXPECT_EQ(told, 1);
    EventLoopTurn::finish();
    undo()->undo();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(layout->title(), QStringLiteral("Monthly"));
}

TEST_F(LayoutTest, RedrawRequestsOfATurnGiveOneNotificationAndEveryBackgroundChangeRedraws)
{
    int redraws = 0;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        CalendarLayoutNeedsDisplayNotification, static_cast<const ManagedObject *>(layout),
        [&redraws](const Notification &) { ++redraws; });
    layout->needsDisplay();
    layout->needsDisplay();
    layout->setBackgroundColorAngle(10);
    EventLoopTurn::finish();
    EXPECT_EQ(redraws, 1);

    // The archive changed directly, as undo or a binding does: the colour
    // reads it again and the page is drawn again.
    layout->setBackgroundColor(Qt::green);
    EventLoopTurn::finish();
    redraws = 0;
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(layout->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(redraws, 1);
    // Writes the archive without going through setBackgroundColor. The getter must answer blue at
    // once, before the turn ends, so a colour decoded earlier has to be dropped when the data
    // changes.
    layout->setBackgroundColorData(*Archive::encode(QColor(Qt::blue)));
    EXPECT_EQ(layout->backgroundColor(), QColor(Qt::blue));
    layout->setBackgroundImageMode(3);
    EventLoopTurn::finish();
    EXPECT_EQ(redraws, 2);
}

TEST_F(LayoutTest, ChangingThePageSizeTellsEveryElementButUndoLeavesThemToTheHistory)
{
    // newElement() inserts an object of the class registered for the entity, so registering the
    // recording class makes the layout work with elements that log. The registration outlasts the
    // test unless it is put back.
    ManagedObjectClassRegistry::registerClass<RecordingElement>(DisplayItemEntity);
    auto *first = dynamic_cast<RecordingElement *>(newElement());
    auto *second = dynamic_cast<RecordingElement *>(newElement(CalendarLayout::PageScope::CurrentPage));
    // Put back before the assertion, which leaves the test when it fails; otherwise later tests
    // would get recording elements too.
    ManagedObjectClassRegistry::registerClass<DisplayItem>(DisplayItemEntity);
    ASSERT_TRUE(first && second);
    layout->setWidth(612);
    layout->setHeight(792);
    settle();
    first->calls.clear();
    second->calls.clear();

    layout->setWidth(700);
    EventLoopTurn::finish();
    // Neither step may add a line to the lists: the elements' own frames are restored by the
    // history, and resizing them again would apply the change twice.
    undo()->undo();
    undo()->redo();
    layout->setHeight(800);
    const QStringList expected{QStringLiteral("width 612 to 700"), QStringLiteral("height 792 to 800")};
    EXPECT_EQ(first->calls, expected);
    EXPECT_EQ(second->calls, expected);
    EXPECT_EQ(layout->width(), 700);
}

TEST_F(LayoutTest, UndoingAPageChangeWarnsTheElementsOfThePageShown)
{
    ManagedObjectClassRegistry::registerClass<RecordingElement>(DisplayItemEntity);
    auto *element = dynamic_cast<RecordingElement *>(newElement());
    ManagedObjectClassRegistry::registerClass<DisplayItem>(DisplayItemEntity);
    ASSERT_TRUE(element);
    settle();
    layout->setCurrentPage(1);
    EXPECT_TRUE(element->calls.isEmpty()) << "a page change of its own is announced otherwise";
    EventLoopTurn::finish();
    undo()->undo();
    EXPECT_EQ(layout->currentPage(), 0);
    EXPECT_EQ(element->calls, QStringList{QStringLiteral("page changes by undo")});
}

TEST_F(LayoutTest, ElementsJoinAllPagesOrTheCurrentOneAndGoWhenNoPageShowsThem)
{
    DisplayItem *everywhere = newElement();
    DisplayItem *here = newElement(CalendarLayout::PageScope::CurrentPage);
    EventLoopTurn::finish();
    EXPECT_EQ(layout->displayItems().size(), 2);
    EXPECT_TRUE(layout->isDisplayItemShowingOnAllPages(everywhere));
    EXPECT_TRUE(everywhere->isShowingOnAllLayoutPages());
    EXPECT_FALSE(layout->isDisplayItemShowingOnAllPages(here));
    EXPECT_EQ(layout->displayItemsOnPage(0), (QList<DisplayItem *>{everywhere, here}));
    EXPECT_EQ(layout->displayItemsOnPage(1), QList<DisplayItem *>{everywhere});
    EXPECT_TRUE(layout->displayItemsOnPage(6).isEmpty()) << "past the last page";

    // From the current page only: kept while another page shows it.
    layout->removeDisplayItemsObject(everywhere, CalendarLayout::PageScope::CurrentPage);
    EXPECT_FALSE(everywhere->isDeleted());
    EXPECT_EQ(everywhere->layoutPages().size(), layout->layoutPages().size() - 1);
    layout->removeDisplayItemsObject(here, CalendarLayout::PageScope::CurrentPage);
    EXPECT_TRUE(here->isDeleted());
    layout->removeDisplayItemsObject(everywhere, CalendarLayout::PageScope::AllPages);
    EXPECT_TRUE(everywhere->isDeleted());
    EXPECT_TRUE(layout->displayItems().isEmpty());

    // Undo brings them back onto their pages, in their order.
    EventLoopTurn::finish();
    // The three removals share a turn, so a single undo restores them together. The same pointers
    // are compared afterwards, which means a deleted element's object stays in existence for the
    // history.
    undo()->undo();
    EXPECT_EQ(layout->displayItemsOnPage(0), (QList<DisplayItem *>{everywhere, here}));

    // Going through no pages finds no page lacking the element, which could pass for being on all
    // of them; the answer has to be false.
    auto *bare = context()->insertNewObject<CalendarLayout>(QStringLiteral("CalendarLayout"));
    EXPECT_FALSE(bare->isDisplayItemShowingOnAllPages(everywhere)) << "a layout without pages";
}

TEST_F(LayoutTest, AddingAnElementIsOneUndoStep)
{
    DisplayItem *element = newElement();
    EventLoopTurn::finish();
    undo()->undo();
    EXPECT_TRUE(element->isDeleted());
    for (const LayoutIntervalPage *page : layout->layoutPages())
        EXPECT_TRUE(page->arrangedDisplayItems().isEmpty());
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(LayoutTest, LockingAfterATemplateKeepsTheElementsFollowingThePage)
{
    DisplayItem *a = newElement();
    DisplayItem *b = newElement();
    layout->setLockForAllItemsAfterTemplateCreation(true);
    for (const DisplayItem *item : {a, b}) {
        EXPECT_TRUE(item->locked());
        EXPECT_TRUE(item->autoresizeLockOverride());
    }
    layout->setLockForAllItemsAfterTemplateCreation(false);
    EXPECT_FALSE(a->locked());
    // Unlocking lifts the lock alone. The override stays, so the elements go on following the
    // page's size after the template has been made.
    EXPECT_TRUE(a->autoresizeLockOverride());
}

TEST_F(LayoutTest, SizeAndMarginsFollowThePaperInWholePointsEachAStep)
{
    // The fractions tell cutting from rounding, and the order of the arithmetic: 612.7 - 18.9 - 22
    // is 571.8 and gives 571, while cutting first would give 612 - 18 - 22 = 572.
    layout->setPrintInfo(paperOf(QSizeF(612.7, 800.2), QMarginsF(18.9, 20, 22, 24)));
    settle();
    layout->syncSizeToPaperSize(0);
    EXPECT_EQ(layout->width(), 612);
    EXPECT_EQ(layout->height(), 800);
    layout->syncSizeToPaperSize(1);
    EXPECT_EQ(layout->width(), 571) << "612.7 - 18.9 - 22, in whole points";
    EXPECT_EQ(layout->height(), 800 - 20 - 24);
    layout->syncSizeToPaperSize(2);
    EXPECT_EQ(layout->width(), 571);

    layout->syncMarginsToPaperMargins(1);
    EXPECT_EQ(layout->leftMargin(), 18);
    EXPECT_EQ(layout->topMargin(), 20);
    EXPECT_EQ(layout->rightMargin(), 22);
    EXPECT_EQ(layout->bottomMargin(), 24);
    layout->syncMarginsToPaperMargins(7);
    EXPECT_EQ(layout->leftMargin(), 18) << "any other handling changes nothing";
    layout->syncMarginsToPaperMargins(0);
    EXPECT_EQ(layout->leftMargin(), 0);
    EXPECT_EQ(layout->bottomMargin(), 0);
    EventLoopTurn::finish();
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("CalendarLayoutBottomMarginActionName"));

    // Without a set-up of its own, the layout follows the document's paper.
    layout->setPrintInfoData(QByteArray());
    document.setPrintInfo(paperOf(QSizeF(500, 400), QMarginsF()));
    layout->syncSizeToPaperSize(0);
    EXPECT_EQ(layout->width(), 500);
    EXPECT_EQ(layout->paperName(), QStringLiteral("Test paper"));
    const ScopedUserSetting kept(OVDisplayUnits);
    const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    UserSettings::standard().setInteger(1, OVDisplayUnits);
    // A point is 1/72 inch: 500 / 72 is 6.944 and 400 / 72 is 5.556, shown with two decimals. The
    // fixed locale decides the decimal point, and the unit setting of 1 gives inches.
    EXPECT_EQ(layout->paperSizeDescription(), QStringLiteral("6.94 in × 5.56 in"));
}

TEST(LayoutZoom, StepsInAndOut)
{
    // Zooming goes to the next step above or below, also from a scale between steps: 110 goes in
    // to 125 and out to 100. Past the ends it does not come back the wrong way, so 500 stays 500
    // on zooming in and 5 stays 5 on zooming out.
    const struct
    {
        double scale;
        double in;
        double out;
    } cases[] = {
        {100, 125, 75}, {110, 125, 100}, {250, 400, 200}, {400, 400, 200}, {500, 500, 400},
        {20, 25, 10},   {25, 50, 10},    {10, 25, 10},    {5, 10, 5},      {200, 400, 175},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(zoomedIn(c.scale), c.in);
        EXPECT_EQ(zoomedOut(c.scale), c.out);
    }
    EXPECT_FALSE(canZoomIn(400));
    EXPECT_TRUE(canZoomIn(399));
    EXPECT_FALSE(canZoomOut(10));
    EXPECT_TRUE(canZoomOut(10.5));
}

TEST(LayoutZoom, ADistanceOnTheViewIsDividedByTheZoom)
{
    // The result is delta * 100 / scale, so 10 at 400 gives 2.5 and -6 at 75 gives -8. A scale
    // that is zero, negative, infinite or not a number returns the distance unchanged, which keeps
    // an unusable zoom from spreading into positions.
    const struct
    {
        double delta;
        double scale;
        double points;
    } cases[] = {
        {4, 100, 4},  {4, 200, 2},   {4, 50, 8},  {10, 400, 2.5},                                {-6, 75, -8},
        {4, 0, 4},    {4, -50, 4},   {4, std::numeric_limits<double>::quiet_NaN(), 4}, {4, std::numeric_limits<double>::infinity(), 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta << " at " << c.scale);
        EXPECT_DOUBLE_EQ(scaledDelta(c.delta, c.scale), c.points);
    }
}

TEST_F(LayoutTest, ZoomCommandsStoreTheStepAndTheLayoutConvertsAtItsZoom)
{
    DisplayItem *element = newElement();
    element->setRotation(90);
    layout->setScale(110);
    layout->zoomIn();
    EXPECT_EQ(layout->scale(), 125);
    EXPECT_DOUBLE_EQ(layout->convertToScaledDelta(4), 3.2);
    layout->zoomOut();
    layout->zoomOut();
    EXPECT_EQ(layout->scale(), 75);
    EXPECT_EQ(layout->convertToScaledPoint(QPointF(3, 4)), QPointF(3, 4));
    EXPECT_EQ(layout->convertFromScaledPoint(QPointF(3, 4)), QPointF(3, 4));
    EXPECT_NEAR(element->convertPointToLayout(ElementPoint(10.5, 10.5)).x(), 110.5, 1e-4);
    EXPECT_NEAR(element->convertPointFromLayout(PagePoint(110.5, 10.5)).x(), 10.5, 1e-4);
}

TEST_F(LayoutTest, ElementsDrawAtTheSpecialScaleWhileATemplateOrWebPageIsDrawn)
{
    layout->setScale(150);
    EXPECT_FLOAT_EQ(layout->finalScalingAmount(), 1.5f);
    layout->setDrawingToTemplate(true, 0.25f);
    EXPECT_FLOAT_EQ(layout->finalScalingAmount(), 0.25f);
    layout->setDrawingToWeb(true, 2);
    layout->setDrawingToTemplate(false, 1);
    // The template is finished but the web page is still being drawn, so the layout's own 1.5 is
    // not yet back in use.
    EXPECT_FLOAT_EQ(layout->finalScalingAmount(), 1) << "the web page's";

    DisplayItem *element = newElement();
    settle();
    int redraws = 0;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        DisplayItemNeedsDisplayNotification, static_cast<const ManagedObject *>(element),
        [&redraws](const Notification &) { ++redraws; });
    layout->setDrawingToWeb(false, 1);
    EventLoopTurn::finish();
    EXPECT_EQ(redraws, 1) << "leaving the special drawing redraws the page's elements";
    EXPECT_FLOAT_EQ(layout->finalScalingAmount(), 1.5f);
    EXPECT_TRUE(layout->drawingState().drawShadows());
}
