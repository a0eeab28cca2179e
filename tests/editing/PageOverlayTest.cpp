/*
 * Renders a shown calendar page to an image and checks what the overlay puts over it: selection
 * handles, the pulled band, print boundaries and the status bubble. Each test acts on the
 * document, the view or the notification centre and then reads pixels from shown->onScreen().
 * Helpers turn page points into window pixels, and the result holds just for the zoom and scroll
 * position at the time of the call, so they are called after those are set. User settings and the
 * spacebar state outlive a test, which is why tests that change them also set them back.
 */
#include "PageMouseFixture.h"

#include "document/LayoutIntervalPage.h"
#include "document/OverlayStatusShown.h"
#include "document/printing/PrintRun.h"
#include "document/printing/PrintingState.h"
#include "platform/strings/LocalizedString.h"
#include "editing/OVScrollView.h"
#include "editing/PageOverlay.h"
#include "elements/drawing/ElementHitTesting.h"
#include "model/ModelConstants.h"
#include "platform/keyboard/KeyboardNotifications.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserSettings.h"
#include "support/RenderOutput.h"

#include <QDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

class PageOverlayTest : public PageMouseFixture
{
public:
    // A page point where the window shows it.
    QPoint inWindow(const QPointF &pagePoint) const
    {
        // The image is indexed in window pixels, so the point goes through the view's coordinates
        // and then up to the window. toPoint() rounds to the nearest pixel.
        return view().mapTo(&shown->window(), onView(pagePoint)).toPoint();
    }

    // The square a handle of `item` shows in, on the window.
    QRect handleSquare(const DisplayItem &item, int n) const
    {
        // This is the same rectangle hit testing works with, so the pixels looked at follow the
        // handle's size at the current zoom.
        const QRectF square = ElementHitTesting::controlPointRect(handle(item, n));
        const QPoint topLeft = inWindow(square.topLeft());
        // QRect's two-point constructor counts the bottom right pixel as inside. Corners at 100
        // and 108 therefore need 107 as the last column to give a width of 8.
        return QRect(topLeft, inWindow(square.bottomRight()) - QPoint(1, 1));
    }

    // How many pixels of `colour` the square of a handle (and a pixel round
    // it) shows.
    static int pixelsOf(const QImage &screen, const QRect &square, const QColor &colour)
    {
        int count = 0;
        // Widened by two pixels on each side, so an 8 by 8 square is counted over 12 by 12 and
        // rounding can't push a side out of the count. The widened square has to lie within the
        // image.
        const QRect around = square.adjusted(-2, -2, 2, 2);
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                count += QColor(screen.pixel(x, y)) == colour;
        return count;
    }

    // Along a row through a handle's point, above the element's frame (four
    // pixels thick at 400 %): the handle's left and right sides, four pixels
    // out, with white between.
    static bool handleShowsAround(const QImage &screen, const QPoint &centre)
    {
        // An eight pixel handle covers -4 to 3 round its point. Row -3 is the first one under its
        // top side, so it crosses just the two upright sides and stays clear of the element's
        // frame.
        const int y = centre.y() - 3;
        const auto blackIn = [&](int from, int to) {
            int count = 0;
            for (int x = centre.x() + from; x <= centre.x() + to; ++x)
                count += QColor(screen.pixel(x, y)) == QColor(Qt::black);
            return count;
        };
        // The sides are expected at -4 and 3, and each range allows one pixel of rounding either
        // way. Exactly one black pixel per side also rules out a thicker line, and none between
        // rules out a filled square.
        return blackIn(-5, -3) == 1 && blackIn(-2, 1) == 0 && blackIn(2, 4) == 1;
    }

    // Settles before the spy is attached, so drawing already due isn't counted, and again after
    // the action, so drawing it has merely asked for is.
    int pagesDrawnDuring(const std::function<void()> &action)
    {
        ShownPageView::settle();
        QSignalSpy drawn(&view(), &CalendarView::pageDrawn);
        action();
        ShownPageView::settle();
        return int(drawn.count());
    }
};

TEST_F(PageOverlayTest, HandlesShowBlackWhileThePageHasTheKeyboardAndGreyOtherwise)
{
    document->setSelectedDisplayItems({lower});
    const QRect square = handleSquare(*lower, 0);
    QImage screen = shown->onScreen();
    keepRendering(screen, QStringLiteral("overlay-handles-active"));
    // A frame round white: four sides of about eight pixels.
    const int blackFrame = pixelsOf(screen, square, Qt::black);
    // The outline of an 8 by 8 square has 28 pixels and its inside 36. Both bounds leave room for
    // rounding and for the element's own frame running through.
    EXPECT_GE(blackFrame, 20);
    EXPECT_GE(pixelsOf(screen, square, Qt::white), 16);

    // The selection stays as it is; losing the keyboard alone has to turn the handles grey.
    view().clearFocus();
    screen = shown->onScreen();
    keepRendering(screen, QStringLiteral("overlay-handles-inactive"));
    // Only the element's own frame, where it runs under the handle.
    EXPECT_LT(pixelsOf(screen, square, Qt::black), blackFrame / 3);
    const int greyFrame = pixelsOf(screen, square, Qt::lightGray);
    EXPECT_GE(greyFrame, 20);

    {
        // Keeps the lock out of the undo history. The scope ends before the next picture, so
        // registration is on again by then.
        const UndoManager::RegistrationOff quiet(document->undoManager());
        lower->setLocked(true);
    }
    screen = shown->onScreen();
    keepRendering(screen, QStringLiteral("overlay-handles-locked"));
    // The view is still without the keyboard, so the handle's outline is as grey as before and the
    // extra pixels can be put down to the lock.
    EXPECT_GT(pixelsOf(screen, square, Qt::lightGray), greyFrame + 4) << "the lock's cross";
}

TEST_F(PageOverlayTest, HandlesAndPrintBoundariesHideWhileThePageIsDraggedByHand)
{
    // The settings are shared by the whole process, so the last line of the test turns this off
    // again.
    UserSettings::standard().setBool(true, OVShowPrintBoundaries);
    const QRect square = handleSquare(*lower, 0);
    // Where no handle shows, only the element's own frame is black there.
    const int unselected = pixelsOf(shown->onScreen(), square, Qt::black);
    document->setSelectedDisplayItems({lower});
    // Without this the later comparison with `unselected` would prove nothing: the handle must
    // first add black pixels that can go away.
    ASSERT_GE(pixelsOf(shown->onScreen(), square, Qt::black), unselected + 10);

    // Stands for the space bar going down. It has to come before the press, which otherwise would
    // begin an ordinary click on the page and not a hand scroll.
    NotificationCenter::defaultCenter().post(SpacebarDownChangedNotification, nullptr, {{SpacebarState, true}});
    press(QPointF(150, 200));
    EXPECT_TRUE(view().isHandScrolling());
    QImage screen = shown->onScreen();
    keepRendering(screen, QStringLiteral("overlay-hand-scrolling"));
    // Equal, not just fewer: the square has to look as it did before anything was selected. It is
    // worked out again in case the page has moved under the hand.
    EXPECT_EQ(pixelsOf(screen, handleSquare(*lower, 0), Qt::black), unselected);

    release();
    NotificationCenter::defaultCenter().post(SpacebarDownChangedNotification, nullptr, {{SpacebarState, false}});
    ShownPageView::settle();
    EXPECT_FALSE(view().isHandScrolling());
    EXPECT_GE(pixelsOf(shown->onScreen(), handleSquare(*lower, 0), Qt::black), unselected + 10)
        << "back once the hand lets go";
    UserSettings::standard().setBool(false, OVShowPrintBoundaries);
}

// Closing the window mid-drag takes the hand scroll with the view's
// children, after the view itself is gone: it tells the view nothing then.
TEST_F(PageOverlayTest, ClosingTheWindowDuringAHandDragTellsTheGoingViewNothing)
{
    NotificationCenter::defaultCenter().post(SpacebarDownChangedNotification, nullptr, {{SpacebarState, true}});
    press(QPointF(150, 200));
    ASSERT_TRUE(view().isHandScrolling());
    // Attached after the hand scroll has begun, so signals from its start aren't counted.
    QSignalSpy feedback(&view(), &CalendarView::feedbackChanged);
    // Destroys the window and its view with the button still down. From here on only the spy may
    // be read, as it is a local object that keeps its count after the sender is gone.
    shown.reset();
    // Reaches whatever still listens for the space bar. A hand scroll that outlived the view would
    // answer it here.
    NotificationCenter::defaultCenter().post(SpacebarDownChangedNotification, nullptr, {{SpacebarState, false}});
    EXPECT_EQ(feedback.count(), 0);
}

TEST_F(PageOverlayTest, FeedbackNeverDrawsThePageAgain)
{
    // At 200 % the page is larger than the window, which gives the scroll bars a range to move in.
    setZoomPercent(200);
    QScrollBar *vertical = shown->scroll().verticalScrollBar();
    QScrollBar *horizontal = shown->scroll().horizontalScrollBar();
    vertical->setValue(0);
    horizontal->setValue(0);
    // Settling after each step gives every stage of the band its own chance to be painted. Pulled
    // together into one paint, a redraw of the page could go unnoticed.
    EXPECT_EQ(pagesDrawnDuring([this] {
                  press(QPointF(30, 30));
                  for (int step = 0; step < 5; ++step) {
                      dragBy(QPointF(4, 2));
                      ShownPageView::settle();
                  }
              }),
              0)
        << "a band";
    const QImage screen = shown->onScreen();
    keepRendering(screen, QStringLiteral("overlay-band"));
    // Five steps of (4, 2) take the band from (30, 30) to (50, 40), so (40, 34) lies inside it.
    // The button is still down, or the band would be gone.
    const QColor inBand = screen.pixel(inWindow(QPointF(40, 34)));
    // The two bounds together ask for a light tint: darker than white paper, yet far from an
    // opaque fill.
    EXPECT_LT(inBand.red(), 240);
    EXPECT_GT(inBand.red(), 200);
    release();

    // Scrolling down may draw parts not seen before, so it happens outside the count. Only the way
    // back is counted.
    vertical->setValue(200);
    ShownPageView::settle();
    EXPECT_EQ(pagesDrawnDuring([vertical] { vertical->setValue(0); }), 0) << "scrolling back over what was drawn";
}

TEST_F(PageOverlayTest, PrintBoundariesStandOneSheetApartTimesTheZoom)
{
    UserSettings::standard().setBool(true, OVShowPrintBoundaries);
    for (const double zoom : {100.0, 200.0}) {
        SCOPED_TRACE(zoom);
        // Builds a fresh document and window for each zoom, with TearDown() at the end of the
        // round. The framework also calls both round the test body, so each must bear being called
        // twice in a row.
        SetUp();
        const PrintPagination one = PrintRun(*layout, layout->effectivePrintInfo(), {}).pagination();
        // Two and a half sheets of width need three pages across, which puts two boundaries inside
        // the page, at one and two sheet widths.
        layout->setWidth(std::ceil(one.printSize().width() * 2.5));
        setZoomPercent(zoom);
        // Asked for again, because the pagination above was made for the width before the change.
        const PrintPagination pagination = PrintRun(*layout, layout->effectivePrintInfo(), {}).pagination();
        ASSERT_EQ(pagination.printHorizPageCount(), 3);
        for (int across = 1; across <= 2; ++across) {
            const double x = pagination.printSize().width() * across;
            // Brings the boundary into the window with 20 page points either side. The rows
            // sampled below start at 100 too, so they are within the part scrolled to.
            view().scrollRectToVisible(QRectF(x - 20, 100, 40, 40));
            const QImage screen = shown->onScreen();
            keepRendering(screen, QStringLiteral("overlay-boundary-%1-%2").arg(zoom).arg(across));
            // Takes the pixel the line's position falls in, not the nearest pixel edge: 306.6
            // gives column 306, where rounding would give 307.
            const int column = int(std::floor(view().mapTo(&shown->window(), QPointF(x * zoom / 100, 0)).x()));
            const int top = inWindow(QPointF(x, 100)).y();
            int blue = 0;
            int blueBeside = 0;
            for (int y = top; y < top + 20; ++y) {
                const QColor on = screen.pixel(column, y);
                const QColor beside = screen.pixel(column + 4, y);
                // White, grey and black have equal red and blue, so only a clearly blue pixel
                // counts.
                blue += on.blue() > on.red() + 40 ? 1 : 0;
                blueBeside += beside.blue() > beside.red() + 40 ? 1 : 0;
            }
            // Two on and two off makes about 10 blue rows of the 20, and 6 leaves room for
            // blending. Four pixels to the right there must be none, so the line is thin.
            EXPECT_GE(blue, 6) << "dashed, two on and two off, at sheet " << across;
            EXPECT_EQ(blueBeside, 0);
        }
        TearDown();
    }
    UserSettings::standard().setBool(false, OVShowPrintBoundaries);
}

TEST_F(PageOverlayTest, HandlesAreEightScreenPixelsAtEveryZoom)
{
    document->setSelectedDisplayItems({lower});
    // (Below 25 % this element is smaller than its handles.)
    for (const double zoom : {25.0, 50.0, 100.0, 400.0}) {
        SCOPED_TRACE(zoom);
        setZoomPercent(zoom);
        const QPointF corner = handle(*lower, 0);
        // Puts the corner in the middle of the window, since at 400 % it could otherwise be
        // scrolled out of the picture.
        shown->scroll().centreOn(view().viewPoint(PagePoint(corner)));
        // handleShowsAround() looks for black, and handles are black only while the page has the
        // keyboard.
        view().setFocus(Qt::OtherFocusReason);
        ShownPageView::settle();
        const QImage screen = shown->onScreen();
        keepRendering(screen, QStringLiteral("overlay-handle-%1").arg(zoom));
        EXPECT_TRUE(handleShowsAround(screen, inWindow(corner)));
        // The pointer reaches the same four pixels round the handle's point.
        const double pixel = 100 / zoom;
        // One screen pixel is 100 / zoom page points. At 25 % the 3 and 5 pixels are 12 and 20
        // page points, at 400 % 0.75 and 1.25, so a reach fixed in page points would fail at one
        // end.
        EXPECT_EQ(view().selectedDisplayItemWithControlPointAtPoint(PagePoint(corner - QPointF(3, 3) * pixel)), lower);
        EXPECT_EQ(view().selectedDisplayItemWithControlPointAtPoint(PagePoint(corner - QPointF(5, 5) * pixel)), nullptr);
    }
}

// The top-left handle stands still through each of these gestures; no
// handle shows while one runs, and they are back after the release.
TEST_F(PageOverlayTest, HandlesHideWhileTheSelectionIsMovedResizedOrTurnedOrABandIsPulled)
{
    // The resize and the turn start from the same point and differ only by Control. The band is
    // pulled with Shift because the element must still be selected after the release.
    const struct
    {
        const char *name;
        QPointF press;
        Qt::KeyboardModifiers modifiers;
        QPointF by;
    } gestures[]{
        {"move", QPointF(130, 140), Qt::NoModifier, QPointF(10, 10)},
        {"resize", QPointF(200, 160), Qt::NoModifier, QPointF(15, 10)},
        {"turn", QPointF(200, 160), Qt::ControlModifier, QPointF(0, 20)},
        {"band", QPointF(400, 400), Qt::ShiftModifier, QPointF(20, 20)},
    };
    for (const auto &gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        SetUp();
        document->setSelectedDisplayItems({lower});
        view().setFocus(Qt::OtherFocusReason);
        const QPoint corner = inWindow(handle(*lower, 0));
        ShownPageView::settle();
        ASSERT_TRUE(handleShowsAround(shown->onScreen(), corner));
        press(gesture.press, gesture.modifiers);
        // Moves in two halves, so the move gesture gets (5, 5) twice, and the button stays down
        // while the picture is taken.
        dragBy(gesture.by / 2, gesture.modifiers);
        dragBy(gesture.by / 2, gesture.modifiers);
        ShownPageView::settle();
        EXPECT_TRUE(view().selectionPoints().isEmpty());
        // Once the element is turned its frame no longer runs as the pixel check expects, so for
        // the turn only the empty selectionPoints() tells that the handles are hidden.
        if (lower->rotation() == 0) {
            EXPECT_FALSE(handleShowsAround(shown->onScreen(), corner));
        }
        release(gesture.modifiers);
        ShownPageView::settle();
        EXPECT_EQ(view().selectionPoints().size(), 1);
        // The handle is looked up afresh, since the gesture may have changed the element.
        EXPECT_TRUE(handleShowsAround(shown->onScreen(), inWindow(handle(*lower, 0))));
        TearDown();
    }
}

// An element on the first page only, selected, then another page shown by
// its command or by undoing a page change: nothing it had selected stays
// selected, shows handles or takes a drag where they were.
TEST_F(PageOverlayTest, AnotherPageShownLeavesNothingOfTheOldOneSelected)
{
    // The test rests on this: if the element stood on the second page too, it could rightly stay
    // selected there.
    ASSERT_FALSE(layout->layoutPages().at(1)->containsDisplayItem(lower));
    const auto expectNothingSelected = [this](const QPointF &handleWas) {
        EXPECT_TRUE(document->selectedDisplayItems().isEmpty());
        EXPECT_TRUE(view().selectionPoints().isEmpty());
        ShownPageView::settle();
        EXPECT_FALSE(handleShowsAround(shown->onScreen(), inWindow(handleWas)));
        // A selection left behind would let the drag from the old handle resize the element, which
        // would show as a different snapshot.
        const std::string before = snapshot();
        press(handleWas);
        dragBy(QPointF(20, 20));
        release();
        EXPECT_EQ(snapshot(), before);
    };
    {
        SCOPED_TRACE("the next page");
        document->setSelectedDisplayItems({lower});
        view().setFocus(Qt::OtherFocusReason);
        ShownPageView::settle();
        const QPointF corner = handle(*lower, 0);
        ASSERT_TRUE(handleShowsAround(shown->onScreen(), inWindow(corner)));
        layout->nextPage();
        // Ends the event loop turn, so that work put off to its end is done before the checks.
        EventLoopTurn::finish();
        expectNothingSelected(corner);
    }
    {
        SCOPED_TRACE("a page change undone");
        DisplayItem *second = addElement(QRectF(300, 300, 100, 60));
        EventLoopTurn::finish();
        document->setSelectedDisplayItems({second});
        const QPointF corner = handle(*second, 0);
        // Back to the second page, then that change undone.
        layout->previousPage();
        EventLoopTurn::finish();
        layout->nextPage();
        EventLoopTurn::finish();
        document->setSelectedDisplayItems({second});
        view().setFocus(Qt::OtherFocusReason);
        ShownPageView::settle();
        ASSERT_TRUE(handleShowsAround(shown->onScreen(), inWindow(corner)));
        // The pages went from 1 to 0 and back to 1, each change in an event loop turn of its own.
        // One undo takes back the last of them, which leaves page 0, where `second` doesn't stand.
        document->undoManager()->undo();
        EventLoopTurn::finish();
        ASSERT_EQ(layout->currentPage(), 0);
        expectNothingSelected(corner);
    }
}

TEST_F(PageOverlayTest, TheBubbleSaysWhatThePageIsLentFor)
{
    const PageOverlay &overlay = shown->scroll().overlay();
    const QRect viewport = shown->scroll().viewport()->geometry();
    // Asks page and overlay to draw again before looking, so the check doesn't depend on the
    // change of state having asked for it. The text is looked for in a 120 by 24 area round the
    // viewport's centre.
    const auto expectBubble = [&](const QString &key) {
        view().redrawPage();
        shown->scroll().overlay().update();
        EXPECT_EQ(overlay.statusText(), ovString(key));
        EXPECT_GT(inkIn(shown->onScreen(), QRectF(viewport.center() - QPoint(60, 12), QSize(120, 24))), 10);
    };
    {
        // Lends the page for as long as the object lives. The braces end one loan before the next
        // purpose begins.
        const PrintingState printing(*layout, OutputPurpose::Printing);
        expectBubble(QStringLiteral("OverlayStatusPrinting"));
    }
    {
        const PrintingState exporting(*layout, OutputPurpose::PageExport);
        expectBubble(QStringLiteral("OverlayStatusExporting"));
    }
    layout->setDrawingToWeb(true, 1);
    expectBubble(QStringLiteral("OverlayStatusExporting"));
    layout->setDrawingToWeb(false, 1);
}

// A print run holds the event loop: the bubble is on the screen before it
// starts, not only in the page's drawing, and goes after it. An export run
// lets the window repaint between its pages, where the page is not lent: the
// bubble stays up the whole run, feedback hidden.
TEST_F(PageOverlayTest, TheBubbleShowsForAWholeRunAndGoesAfter)
{
    document->setSelectedDisplayItems({lower});
    view().setFocus(Qt::OtherFocusReason);
    const PageOverlay &overlay = shown->scroll().overlay();
    const QRect viewport = shown->scroll().viewport()->geometry();
    const QRectF bubbleText(viewport.center() - QPoint(60, 12), QSize(120, 24));
    const QRect square = handleSquare(*lower, 0);

    QStringList announced;
    // The run blocks the test until it is over, so the text is noted at each signal and compared
    // afterwards.
    QObject::connect(document.get(), &CalendarDocument::overlayStatusChanged, &view(),
                     [&] { announced << overlay.statusText(); });
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("run.pdf")));
    document->printing().printOperationWithSettings(printer);
    // The whole list is compared: the text is announced once, cleared once, and nothing comes
    // between.
    EXPECT_EQ(announced, (QStringList{ovString(QStringLiteral("OverlayStatusPrinting")), QString()}));

    {
        const OverlayStatusShown exporting(*document, ovString(QStringLiteral("OverlayStatusExporting")));
        ShownPageView::settle();
        // Makes sure the text and the hidden handles come from OverlayStatusShown alone and not
        // from a page lent to output.
        ASSERT_FALSE(view().isLentToOutput());
        const QImage screen = shown->onScreen();
        keepRendering(screen, QStringLiteral("overlay-run-status"));
        EXPECT_EQ(overlay.statusText(), ovString(QStringLiteral("OverlayStatusExporting")));
        EXPECT_GT(inkIn(screen, bubbleText), 10) << "the bubble's text";
        // This pixel is on the left side of the handle's outline, black while handles show, as the
        // check at the end of the test confirms.
        EXPECT_NE(QColor(screen.pixel(square.left(), square.center().y())), QColor(Qt::black)) << "no handles";
    }
    ShownPageView::settle();
    const QImage after = shown->onScreen();
    EXPECT_TRUE(overlay.statusText().isEmpty());
    EXPECT_EQ(QColor(after.pixel(square.left(), square.center().y())), QColor(Qt::black)) << "the handles are back";
}

TEST_F(PageOverlayTest, WhilePrintingOrAskingOnlyTheBubbleShows)
{
    document->setSelectedDisplayItems({lower});
    const QRect square = handleSquare(*lower, 0);
    {
        const PrintingState printing(*layout, OutputPurpose::Printing);
        view().redrawPage();
        shown->scroll().overlay().update();
        const QImage screen = shown->onScreen();
        keepRendering(screen, QStringLiteral("overlay-printing"));
        EXPECT_EQ(QColor(screen.pixel(square.left(), square.center().y())), QColor(Qt::white)) << "no handles";
        const QRect viewport = shown->scroll().viewport()->geometry();
        EXPECT_GT(inkIn(screen, QRectF(viewport.center() - QPoint(60, 12), QSize(120, 24))), 10) << "the bubble's text";
        const int spokeBefore = shown->scroll().overlay().spinnerStep();
        // The wait runs the event loop, which the spinner's timer needs. The 20 seconds are only
        // an upper limit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown->scroll().overlay().spinnerStep() != spokeBefore; }, 20000))
            << "the spinner turns on the event loop";
    }
    // Gives a step already under way time to pass before the value is noted; three more intervals
    // must then leave it unchanged.
    QTest::qWait(2 * PageOverlay::SpinnerStepMilliseconds);
    const int stoppedAt = shown->scroll().overlay().spinnerStep();
    QTest::qWait(3 * PageOverlay::SpinnerStepMilliseconds);
    EXPECT_EQ(shown->scroll().overlay().spinnerStep(), stoppedAt) << "and stops once the page is back";
    shown->scroll().overlay().update();
    QDialog prompt(&shown->window());
    // Set before show(), because Qt doesn't apply a change of modality to a window that is already
    // visible.
    prompt.setWindowModality(Qt::WindowModal);
    prompt.show();
    ShownPageView::settle();
    shown->scroll().overlay().update();
    const QImage screen = shown->onScreen();
    EXPECT_NE(QColor(screen.pixel(square.left(), square.center().y())), QColor(Qt::black)) << "nothing while asking";
}

} // namespace
