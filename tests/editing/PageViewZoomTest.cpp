/*
 * Checks how the page view follows its layout's scale and how keys, the wheel and clicks act on
 * it. The fixture fixes the page's size first and only then makes the view, so each expected
 * number can be worked out from 612 x 792 points and 400 x 300 pixels. Most tests change the scale
 * on the layout and read the outcome from the view, whose size is in pixels but whose visible
 * rectangle is in page points. Key presses go through a helper that settles the view before
 * anything is read.
 */
#include "ShownPageView.h"

#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "editing/PageScrolling.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/Calendar.h"
#include "model/OVManagedObjectContext.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// An untitled document's first page, 612 x 792 points, in a view of 400 x
// 300 pixels.
class PageViewZoomTest : public ::testing::Test
{
protected:
    PageViewZoomTest()
        : document(untitledDocument())
        , layout(*dynamic_cast<CalendarLayout *>(document->calendar()->currentLayout()))
    {
        layout.setWidth(612);
        layout.setHeight(792);
        EventLoopTurn::finish();
        shown = std::make_unique<ShownPageView>(*document, QSize(400, 300));
    }

    // The geometry is set after setupAfterInsert, so the rectangle asked for is what stands in the
    // end, whatever that call sets.
    DisplayItem *elementAt(const QRectF &rect)
    {
        auto *item = document->managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
        layout.addDisplayItemsObject(item, CalendarLayout::PageScope::CurrentPage);
        item->setupAfterInsert();
        item->setX(float(rect.x()));
        item->setY(float(rect.y()));
        item->setWidth(float(rect.width()));
        item->setHeight(float(rect.height()));
        EventLoopTurn::finish();
        return item;
    }

    void press(const QKeySequence &keys)
    {
        QTest::keySequence(&shown->view(), keys);
        ShownPageView::settle();
    }

    CalendarView &view() const { return shown->view(); }

    // The order matters: layout refers into the document, and members are destroyed in reverse, so
    // the view goes before the document it shows.
    std::unique_ptr<CalendarDocument> document;
    CalendarLayout &layout;
    std::unique_ptr<ShownPageView> shown;
};

TEST_F(PageViewZoomTest, SizesTheViewAsThePageTimesTheZoom)
{
    struct Case
    {
        double scale;
        QSize viewSize;
    };
    // No zoom at all shows actual size; a part pixel counts whole.
    for (const Case &c : {Case{100, {612, 792}}, Case{400, {2448, 3168}}, Case{75, {459, 594}},
                          Case{10, {62, 80}}, Case{0, {612, 792}}, Case{-50, {612, 792}}}) {
        // At 75 the page is 612 * 0.75 = 459 by 792 * 0.75 = 594 pixels; at 10 it is 61.2 by 79.2,
        // hence 62 by 80. The size is read with no settling between, so it has to follow within
        // the call.
        layout.setScale(c.scale);
        EXPECT_EQ(view().size(), c.viewSize) << c.scale;
    }
    layout.setScale(200);
    // Only the width changes: 300 * 2 = 600, while the height stays 792 * 2 = 1584.
    layout.setWidth(300);
    EXPECT_EQ(view().size(), QSize(600, 1584));
}

TEST_F(PageViewZoomTest, KeepsTheSelectionsCentreInTheMiddle)
{
    // Far enough from the page's edges to be centred at each scale below. At 150 the view shows at
    // most about 267 points across, so a centre near x 450 needs 317 to 583, still within 612.
    DisplayItem *item = elementAt(QRectF(400, 500, 100, 60));
    document->setSelectedDisplayItems({item});
    const QPointF centre = item->geometry().visBounds().center();
    for (double scale : {200.0, 400.0, 150.0}) {
        layout.setScale(scale);
        // Scroll bars move by whole pixels, so the centre may be off by a part of a point.
        EXPECT_NEAR(view().visibleRect().center().x(), centre.x(), 1) << scale;
        EXPECT_NEAR(view().visibleRect().center().y(), centre.y(), 1) << scale;
    }
}

TEST_F(PageViewZoomTest, KeepsTheVisibleCentreWithoutASelection)
{
    layout.setScale(200);
    // Away from the page's corner, so a zoom that jumped back to the top left would fail. The
    // centre is read back rather than computed, as scrolling only has to bring the rectangle into
    // view.
    view().scrollRectToVisible(QRectF(300, 400, 10, 10));
    const QPointF centre = view().visibleRect().center();
    layout.setScale(400);
    EXPECT_NEAR(view().visibleRect().center().x(), centre.x(), 1);
    EXPECT_NEAR(view().visibleRect().center().y(), centre.y(), 1);
    // At a zoom where the page fits no longer, then fits again.
    layout.setScale(25);
    // At 25 the page takes 153 x 198 pixels and fits, so the visible part is the page itself and
    // no more.
    EXPECT_EQ(view().visibleRect(), QRectF(0, 0, 612, 792));
}

TEST_F(PageViewZoomTest, ZoomKeysStepThroughTheZooms)
{
    struct Case
    {
        double from;
        QKeySequence::StandardKey key;
        double to;
    };
    // A scale between two steps goes to the next one in the key's direction, 90 to 100 and 60 to
    // 50; at the ends, 400 and 10, it stays.
    for (const Case &c : {Case{100, QKeySequence::ZoomIn, 125}, Case{100, QKeySequence::ZoomOut, 75},
                          Case{400, QKeySequence::ZoomIn, 400}, Case{10, QKeySequence::ZoomOut, 10},
                          Case{90, QKeySequence::ZoomIn, 100}, Case{60, QKeySequence::ZoomOut, 50}}) {
        layout.setScale(c.from);
        EventLoopTurn::finish();
        // The turn ends before the stack is emptied, so nothing from setScale is left and canUndo
        // below speaks for the key press alone.
        document->undoManager()->removeAllActions();
        press(QKeySequence::keyBindings(c.key).constFirst());
        EXPECT_EQ(layout.scale(), c.to) << c.from;
        EXPECT_EQ(view().zoom(), PageZoom::fromPercent(c.to)) << c.from;
        EXPECT_FALSE(document->undoManager()->canUndo()) << c.from;
    }
}

TEST_F(PageViewZoomTest, CtrlAndTheWheelZoomANotchAtATime)
{
    struct Case
    {
        int angle;
        Qt::KeyboardModifiers modifiers;
        double to;
    };
    // From 100 %; a touchpad's part notches add up.
    for (const Case &c : {Case{120, Qt::ControlModifier, 125}, Case{-240, Qt::ControlModifier, 50},
                          Case{60, Qt::ControlModifier, 100}, Case{120, Qt::NoModifier, 100}}) {
        // The half notch is the last case with Ctrl, so a remainder it leaves cannot add to
        // another one.
        layout.setScale(100);
        // Each event turns 30, a quarter of a notch of 120. Four make one step, 100 to 125; eight
        // the other way make two, 100 to 75 to 50; two make none.
        for (int turned = 0; std::abs(turned) < std::abs(c.angle); turned += c.angle > 0 ? 30 : -30) {
            const QPointF at(100, 100);
            QWheelEvent wheel(at, shown->scroll().viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, c.angle > 0 ? 30 : -30), Qt::NoButton, c.modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(shown->scroll().viewport(), &wheel);
        }
        EXPECT_EQ(layout.scale(), c.to) << c.angle;
    }
}

TEST(PageKeys, ShiftAloneScrollsAcross)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<PageScroll> command;
    };
    // Shift turns a key sideways only without Alt; the keypad modifier does not count against it.
    // Keys that are no page scrolling command give no value.
    const Case cases[] = {
        {Qt::Key_PageDown, Qt::NoModifier, PageScroll::PageDown},
        {Qt::Key_PageDown, Qt::ShiftModifier, PageScroll::PageRight},
        {Qt::Key_PageDown, Qt::ShiftModifier | Qt::AltModifier, PageScroll::PageDown},
        {Qt::Key_PageUp, Qt::ShiftModifier | Qt::KeypadModifier, PageScroll::PageLeft},
        {Qt::Key_PageUp, Qt::ControlModifier, PageScroll::PageUp},
        {Qt::Key_Home, Qt::NoModifier, PageScroll::HomeTop},
        {Qt::Key_Home, Qt::ShiftModifier, PageScroll::HomeLeft},
        {Qt::Key_End, Qt::NoModifier, PageScroll::EndBottom},
        {Qt::Key_End, Qt::ShiftModifier, PageScroll::EndRight},
        {Qt::Key_Down, Qt::NoModifier, std::nullopt},
        {Qt::Key_Space, Qt::ShiftModifier, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pageScrollForKey(c.key, c.modifiers), c.command) << c.key << " " << c.modifiers;
}

TEST_F(PageViewZoomTest, PageKeysScrollByWholeViewsToTheEdges)
{
    // 2448 x 3168 pixels seen 400 x 300 at a time.
    shown->scroll().setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off the viewport keeps its full 400 x 300 pixels, which the 100 x 75 points
    // expected below depend on.
    shown->scroll().setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout.setScale(400);
    // Zooming keeps the visible centre, so the view is first brought to the top left corner, where
    // the cases start.
    view().scrollRectToVisible(QRectF(0, 0, 1, 1));
    struct Case
    {
        QKeySequence keys;
        QPointF topLeft; // page points
    };
    // Each case starts where the one before ended. At 400 % a view is 400 / 4 = 100 points across
    // and 300 / 4 = 75 down, so two page downs reach 150. End keeps the position across and stops
    // at 792 - 75 = 717, where a further page down changes nothing.
    const Case cases[] = {
        {QKeySequence(Qt::Key_PageDown), {0, 75}},
        {QKeySequence(Qt::Key_PageDown), {0, 150}},
        {QKeySequence(Qt::SHIFT | Qt::Key_PageDown), {100, 150}},
        {QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_PageDown), {100, 225}},
        {QKeySequence(Qt::Key_PageUp), {100, 150}},
        {QKeySequence(Qt::SHIFT | Qt::Key_PageUp), {0, 150}},
        {QKeySequence(Qt::Key_End), {0, 792 - 75}},
        {QKeySequence(Qt::SHIFT | Qt::Key_End), {612 - 100, 792 - 75}},
        {QKeySequence(Qt::Key_PageDown), {612 - 100, 792 - 75}},
        {QKeySequence(Qt::Key_Home), {612 - 100, 0}},
        {QKeySequence(Qt::SHIFT | Qt::Key_Home), {0, 0}},
    };
    for (const Case &c : cases) {
        press(c.keys);
        EXPECT_EQ(view().visibleRect(), QRectF(c.topLeft, QSizeF(100, 75))) << c.keys.toString().toStdString();
    }
}

TEST_F(PageViewZoomTest, AClickBesideThePageClearsTheSelectionAndFocusesThePage)
{
    DisplayItem *item = elementAt(QRectF(10, 10, 50, 50));
    document->setSelectedDisplayItems({item});
    // The page is now 153 pixels wide, so the click at x 350 falls beside it.
    layout.setScale(25);
    // Without this the view might have the focus already, and the last check would prove nothing
    // about the click.
    shown->view().clearFocus();
    QTest::mouseClick(shown->scroll().viewport(), Qt::LeftButton, {}, QPoint(350, 100));
    EXPECT_TRUE(document->selectedDisplayItems().isEmpty());
    EXPECT_TRUE(view().hasFocus());
}

} // namespace
