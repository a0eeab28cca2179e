/*
 * Works the page view with presses, drags and releases, and checks the selection, frames,
 * read-out, scrolling and undo history that result. The tests that loop over whole gestures run
 * SetUp() and TearDown() around each round, so that each begins with a new document and both
 * elements in place. There spot() and named() turn a table's words into points and elements, and
 * snapshot() gives the state to compare before and after. Some tests send no further events and
 * wait on the event loop instead, for read-outs and scrolling that come while the pointer is
 * still.
 */
#include "PageMouseFixture.h"

#include "editing/OVScrollView.h"
#include "model/UndoActionNames.h"
#include "platform/keyboard/KeyboardNotifications.h"
#include "platform/notify/NotificationCenter.h"
#include "widgets/tooltip/KWToolTipWindow.h"

#include <QScrollBar>

namespace {

enum class Spot {
    LowerBody,
    UpperBody,
    LowerHandle,
    Beside,
};

struct GestureCase
{
    const char *name;
    double zoomPercent;
    const char *selectedBefore; // "", "lower", "upper", "both"
    bool lowerLocked;
    Spot spot;
    Qt::KeyboardModifiers modifiers;
    // Each move counts from the last pointer place, not from the press: -50 and then -200 end 250
    // to the left.
    QList<QPointF> moves; // page points, one after another
    const char *selectedAfter;
    // Used as a holder of four numbers: {0, 0, 20, 10} is 20 wider and 10 higher at the same
    // place, and {} is no change. Not compared when `rotated` is set.
    QRectF lowerAfter; // offsets from where it stood: dx, dy, dw, dh
    bool rotated;
    bool lockedAfter;
    const char *undoName; // null: no undo step
};

class PageMouseGestures : public PageMouseFixture
{
protected:
    // The empty string, like any word not listed here, gives no elements. For "both" `lower` comes
    // first, and order counts when the lists are compared.
    QList<DisplayItem *> named(const QString &which) const
    {
        if (which == QLatin1String("lower"))
            return {lower};
        if (which == QLatin1String("upper"))
            return {upper};
        if (which == QLatin1String("both"))
            return {lower, upper};
        return {};
    }

    QPointF spot(Spot where) const
    {
        switch (where) {
        case Spot::LowerBody:
            // `lower` covers 100,100 to 200,160 and `upper` 150,130 to 250,190, so this point is
            // on `lower` alone.
            return {110, 110};
        case Spot::UpperBody:
            return {240, 180};
        case Spot::LowerHandle:
            // The bottom-right handle, near 200,160. It lies under `upper`, so `lower` has to be
            // selected for the press to find it.
            return handle(*lower, 4);
        case Spot::Beside:
            // Ten points above and to the left of `lower`, on no element, so a drag from here
            // draws a band.
            return {90, 90};
        }
        return {};
    }
};

TEST_F(PageMouseGestures, EachPressAndDragSelectsChangesAndNamesItsOneStep)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier;
    // the case names below use the names on the keys.
    const Qt::KeyboardModifiers commandOption = Qt::ControlModifier | Qt::AltModifier;
    // Zoom turns page points into pixels: 1.5 points at 200 % are 3 pixels, still a click, and 2.5
    // points are 5. A pointer pressed at x 110 and held on the page stops at 0, so a drag of 250
    // to the left moves the element by 110 only. A band from 90,90 by 20,15 ends at 110,105,
    // inside `lower` but short of `upper`, which starts at 150,130.
    const std::vector<GestureCase> cases{
        {"a click selects and moves nothing", 100, "", false, Spot::LowerBody, none, {}, "lower", {}, false, false,
         nullptr},
        {"3 points at 100 % stay a click", 100, "", false, Spot::LowerBody, none, {{3, 0}}, "lower", {}, false, false,
         nullptr},
        {"5 points at 100 % move by 5", 100, "", false, Spot::LowerBody, none, {{5, 0}}, "lower", {5, 0, 0, 0}, false,
         false, "DragSelectionActionName"},
        {"3 pixels each way at 200 % stay a click", 200, "", false, Spot::LowerBody, none, {{1.5, 1.5}}, "lower", {}, false,
         false, nullptr},
        {"5 pixels at 200 % start a move", 200, "", false, Spot::LowerBody, none, {{2.5, 0}, {2.5, 1}}, "lower",
         {5, 1, 0, 0}, false, false, "DragSelectionActionName"},
        {"the pointer is held on the page", 100, "", false, Spot::LowerBody, none, {{-50, 0}, {-200, 0}}, "lower",
         {-110, 0, 0, 0}, false, false, "DragSelectionActionName"},
        {"with Control it leaves the page", 100, "", false, Spot::LowerBody, Qt::MetaModifier, {{-50, 0}, {-200, 0}},
         "lower", {-250, 0, 0, 0}, false, false, "DragSelectionActionName"},
        {"a body drag moves the whole selection", 100, "both", false, Spot::LowerBody, none, {{10, 5}}, "both",
         {10, 5, 0, 0}, false, false, "DragSelectionActionName"},
        {"Shift takes a selected element out", 100, "both", false, Spot::LowerBody, Qt::ShiftModifier, {{10, 5}},
         "upper", {}, false, false, nullptr},
        {"Shift adds an element", 100, "upper", false, Spot::LowerBody, Qt::ShiftModifier, {}, "both", {}, false,
         false, nullptr},
        {"Command+Option on a body is a click", 100, "lower", false, Spot::LowerBody, commandOption, {{10, 0}}, "lower",
         {}, false, false, nullptr},
        {"a locked element does not move", 100, "lower", true, Spot::LowerBody, none, {{10, 0}}, "lower", {}, false,
         true, nullptr},
        {"a handle resizes", 100, "lower", false, Spot::LowerHandle, none, {{10, 5}, {10, 5}}, "lower",
         {0, 0, 20, 10}, false, false, "ResizeSelectionActionName"},
        {"Command on a handle turns", 100, "lower", false, Spot::LowerHandle, Qt::ControlModifier, {{0, 30}, {-5, 10}},
         "lower", {}, true, false, "RotateSelectionActionName"},
        {"Command+Option on a handle locks", 100, "lower", false, Spot::LowerHandle, commandOption, {}, "lower", {},
         false, true, "ChangeLockActionName"},
        {"Command+Option on a handle unlocks", 100, "lower", true, Spot::LowerHandle, commandOption, {}, "lower", {},
         false, false, "ChangeLockActionName"},
        {"a locked element does not resize", 100, "lower", true, Spot::LowerHandle, none, {{20, 20}}, "lower", {},
         false, true, nullptr},
        {"a band selects what it meets", 100, "upper", false, Spot::Beside, none, {{20, 15}}, "lower", {}, false,
         false, nullptr},
        {"a band with Shift adds", 100, "upper", false, Spot::Beside, Qt::ShiftModifier, {{20, 15}}, "both", {}, false,
         false, nullptr},
        {"a band meeting nothing clears", 100, "both", false, Spot::Beside, none, {{-20, -20}}, "", {}, false, false,
         nullptr},
    };
    for (const GestureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp() once and runs TearDown() again after the test. Both
        // begin by resetting `shown`, so they can be repeated, and the old window goes before its
        // document is replaced.
        SetUp();
        setZoomPercent(c.zoomPercent);
        {
            // Locking must not count as a step of its own here. The scope ends before the gesture,
            // whose step has to be recorded.
            const UndoManager::RegistrationOff quiet(document->undoManager());
            lower->setLocked(c.lowerLocked);
        }
        document->setSelectedDisplayItems(named(QString::fromLatin1(c.selectedBefore)));
        ShownPageView::settle();
        const QRectF lowerBefore(lower->x(), lower->y(), lower->width(), lower->height());
        const std::string before = snapshot();

        press(spot(c.spot), c.modifiers);
        for (const QPointF &move : c.moves)
            dragBy(move, c.modifiers);
        release(c.modifiers);

        // List equality goes by order, so adding `lower` to a selected `upper` must still give
        // `lower` first.
        EXPECT_EQ(document->selectedDisplayItems(), named(QString::fromLatin1(c.selectedAfter)));
        // A turned element's frame is its turned bounds.
        if (!c.rotated) {
            EXPECT_NEAR(lower->x(), lowerBefore.x() + c.lowerAfter.x(), 0.01);
            EXPECT_NEAR(lower->y(), lowerBefore.y() + c.lowerAfter.y(), 0.01);
            EXPECT_NEAR(lower->width(), lowerBefore.width() + c.lowerAfter.width(), 0.01);
            EXPECT_NEAR(lower->height(), lowerBefore.height() + c.lowerAfter.height(), 0.01);
        }
        EXPECT_EQ(lower->rotation() != 0, c.rotated);
        EXPECT_EQ(lower->locked(), c.lockedAfter);
        EXPECT_TRUE(view().infoString().isEmpty()) << "the read-out goes with the release";
        if (c.undoName) {
            expectOneUndoStep(*document->undoManager(), [this] { return snapshot(); }, before, c.undoName);
        } else {
            // The snapshot holds the rotation and lock of both elements, so a change to `upper`
            // shows here too.
            EXPECT_EQ(snapshot(), before);
            EXPECT_FALSE(document->undoManager()->canUndo());
        }
        TearDown();
    }
}

// Twenty steps of one drag are one step to take back and one to make again.
TEST_F(PageMouseGestures, ALongDragIsOneUndoAndOneRedo)
{
    struct LongDrag
    {
        const char *name;
        Spot spot;
        Qt::KeyboardModifiers modifiers;
        const char *undoName;
    };
    const LongDrag drags[] = {
        {"move", Spot::LowerBody, Qt::NoModifier, "DragSelectionActionName"},
        {"resize", Spot::LowerHandle, Qt::NoModifier, "ResizeSelectionActionName"},
        {"rotate", Spot::LowerHandle, Qt::ControlModifier, "RotateSelectionActionName"},
    };
    for (const LongDrag &drag : drags) {
        SCOPED_TRACE(drag.name);
        SetUp();
        document->setSelectedDisplayItems({lower});
        ShownPageView::settle();
        const std::string before = snapshot();
        press(spot(drag.spot), drag.modifiers);
        // Twenty moves of 2,3 add up to 40,60. The event loop turn after each lets its changes be
        // made separately, so the single step does not come from all the moves falling into one
        // turn.
        for (int step = 0; step < 20; ++step) {
            dragBy(QPointF(2, 3), drag.modifiers);
            EventLoopTurn::finish();
        }
        release(drag.modifiers);
        expectOneUndoStep(*document->undoManager(), [this] { return snapshot(); }, before, drag.undoName);
        TearDown();
    }
}

// Each way of calling off is tried with and without Command, on the body and on a handle, so that
// a resize and a turn are broken off as well as a move.
TEST_F(PageMouseGestures, EscapeOrLosingTheWindowMidDragPutsEverythingBack)
{
    const std::function<void(PageMouseGestures &)> callOffs[] = {
        [](PageMouseGestures &t) { QTest::keyClick(&t.view(), Qt::Key_Escape); },
        [](PageMouseGestures &t) { t.view().clearFocus(); },
    };
    for (const auto &callOff : callOffs) {
        for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            SetUp();
            document->setSelectedDisplayItems({lower});
            ShownPageView::settle();
            const std::string before = snapshot();
            for (const Spot where : {Spot::LowerBody, Spot::LowerHandle}) {
                press(spot(where), modifiers);
                for (int step = 0; step < 5; ++step) {
                    dragBy(QPointF(4, 6), modifiers);
                    EventLoopTurn::finish();
                }
                // Without this, the comparison after the call-off would hold even if the drag had
                // never begun.
                EXPECT_NE(snapshot(), before);
                callOff(*this);
                EventLoopTurn::finish();
                EXPECT_EQ(snapshot(), before);
                EXPECT_FALSE(view().mouse().isTracking());
                // The user's button is still down after a call-off, so moves and a release keep
                // coming and must find no gesture to continue.
                dragBy(QPointF(10, 10), modifiers);
                release(modifiers);
                EXPECT_EQ(snapshot(), before) << "the rest of the drag goes nowhere";
                EXPECT_FALSE(document->undoManager()->canUndo());
                EXPECT_FALSE(document->undoManager()->canRedo()) << "a called-off gesture leaves nothing to redo";
                // Calling off may have taken the focus from the page; without it back, the next
                // round would have none to lose.
                view().setFocus();
            }
            TearDown();
        }
    }
}

TEST_F(PageMouseGestures, ASingleMovedElementReadsOutItsPlaceWhileMoving)
{
    press(spot(Spot::LowerBody));
    dragBy(QPointF(10, 0));
    EXPECT_EQ(view().mouse().gesture(), PageMouse::Gesture::Moving);
    EXPECT_TRUE(view().infoString().contains(QStringLiteral("110"))) << view().infoString().toStdString();
    // The cast gives null for other kinds of widget, so only tip windows that are visible are
    // counted.
    const auto tipWindows = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.cbegin(), windows.cend(), [](const QWidget *window) {
            return dynamic_cast<const KWToolTipWindow *>(window) && window->isVisible();
        });
    };
    EXPECT_EQ(tipWindows(), 1) << "by the pointer";
    release();
    EXPECT_EQ(view().mouse().gesture(), PageMouse::Gesture::None);
    EXPECT_EQ(tipWindows(), 0);
}

TEST_F(PageMouseGestures, HitTestsFindTheUpperElementAndHandlesOfTheSelectedOneUnderIt)
{
    // Both elements cover this point: `lower` reaches to 200,160 and `upper` starts at 150,130.
    // The lists are expected topmost first.
    const PagePoint overlap(160, 140);
    EXPECT_EQ(view().displayItemAtPoint(overlap), upper);
    EXPECT_EQ(view().displayItemsAtPoint(overlap), (QList<DisplayItem *>{upper, lower}));
    EXPECT_EQ(view().displayItemsInRect(QRectF(0, 0, 612, 792)), (QList<DisplayItem *>{upper, lower}));
    // The lower element's bottom-right handle lies under the upper element.
    const PagePoint underUpper(handle(*lower, 4));
    EXPECT_EQ(view().selectedDisplayItemWithControlPointAtPoint(underUpper), nullptr);
    document->setSelectedDisplayItems({lower});
    EXPECT_EQ(view().selectedDisplayItemWithControlPointAtPoint(underUpper), lower);
}

// The two frames together cover 100,100 to 250,190, which is 150 by 90. The expected rectangle has
// that size, moved half a point each way.
TEST_F(PageMouseGestures, SelectionBoundsAreTheExactUnionOfTheVisibleBounds)
{
    document->setSelectedDisplayItems({lower, upper});
    // Outlines stand on half points; the union loses nothing at either edge.
    EXPECT_EQ(view().selectionBounds(), QRectF(100.5, 100.5, 150, 90));
}

// Held still on a handle, before the threshold, the element's size or angle
// shows; the periodic steps of the real event loop bring it.
TEST_F(PageMouseGestures, AHandleHeldStillReadsOutTheSizeOrAngle)
{
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        SCOPED_TRACE(int(modifiers));
        document->setSelectedDisplayItems({lower});
        ShownPageView::settle();
        // The periodic steps read the real pointer: it stays on the handle.
        QCursor::setPos(view().mapToGlobal(onView(spot(Spot::LowerHandle)).toPoint()));
        press(spot(Spot::LowerHandle), modifiers);
        // With Command the angle 0 is awaited. The size, 100 by 60, has a "0" in it as well, so a
        // text containing "100" is turned down.
        const auto readsOut = [&] {
            const QString shown = view().infoString();
            return modifiers ? shown.contains(QStringLiteral("0")) && !shown.contains(QStringLiteral("100"))
                             : shown.contains(QStringLiteral("100")) && shown.contains(QStringLiteral("60"));
        };
        EXPECT_TRUE(QTest::qWaitFor(readsOut, 20000)) << view().infoString().toStdString();
        release(modifiers);
        EXPECT_FALSE(document->undoManager()->canUndo()) << "nothing changed";
    }
}

TEST_F(PageMouseGestures, SpaceHeldDragsThePageAndSelectsNothing)
{
    // Enlarged so that there is page to scroll, and started halfway so that the bar can go either
    // way.
    setZoomPercent(300);
    QScrollBar *vertical = shown->scroll().verticalScrollBar();
    vertical->setValue(vertical->maximum() / 2);
    const int startScroll = vertical->value();
    // The held Space is announced by a notification, not a key event. The default centre is
    // shared, so the state is set back to false after the release and does not stay on for later
    // tests.
    NotificationCenter::defaultCenter().post(SpacebarDownChangedNotification, nullptr, {{SpacebarState, true}});
    press(QPointF(150, 200));
    // The page goes with the pointer: 30 points up brings lower parts into view, so the bar's
    // value grows.
    dragBy(QPointF(0, -30));
    release();
    NotificationCenter::defaultCenter().post(SpacebarDownChangedNotification, nullptr, {{SpacebarState, false}});
    EXPECT_GT(vertical->value(), startScroll);
    EXPECT_TRUE(document->selectedDisplayItems().isEmpty());
    EXPECT_FALSE(document->undoManager()->canUndo());
}

} // namespace

namespace {

// With the pointer held still below the page's visible part, the page keeps
// scrolling towards it on the event loop's periodic steps, and stops when
// the button comes up.
TEST_F(PageMouseGestures, APointerHeldOutsideKeepsScrollingOnTheEventLoop)
{
    setZoomPercent(300);
    QScrollBar *vertical = shown->scroll().verticalScrollBar();
    vertical->setValue(0);
    ShownPageView::settle();
    document->setSelectedDisplayItems({lower});
    int scrolls = 0;
    // The signal comes only when the value changes, so a step that leaves the bar where it is does
    // not count.
    QObject::connect(vertical, &QScrollBar::valueChanged, [&] { ++scrolls; });
    press(spot(Spot::LowerBody));
    // A point 40 below the visible part. The press was at 110,110, so taking that off gives the
    // move: with the visible part's bottom-left corner at 0,200 the point is 110,240 and the move
    // 130 straight down.
    const QPointF below = view().visibleRect().bottomLeft() + QPointF(110, 40);
    // The mouse events sent here do not move the real pointer, which the periodic steps read, so
    // it is put at the same place.
    QCursor::setPos(view().mapToGlobal(onView(below).toPoint()));
    dragBy(below - QPointF(110, 110));
    const int withTheMove = scrolls;
    EXPECT_GE(withTheMove, 1) << "a step with the move";
    int scrolledTo = vertical->value();
    // Each round asks for one more scroll than the last without another mouse event, so a single
    // late step cannot pass for steady scrolling.
    for (int step = 1; step <= 3; ++step) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return scrolls >= withTheMove + step; }, 20000))
            << "held still, the page stopped scrolling";
        EXPECT_GT(vertical->value(), scrolledTo) << "towards the pointer";
        scrolledTo = vertical->value();
    }
    release();
    // Taken after release() has finished an event loop turn, so a step made during the release is
    // not blamed on the wait below.
    const int scrollsAtRelease = scrolls;
    // Several periods go by; whenever they come, no step comes with them.
    QTest::qWait(500);
    EXPECT_EQ(scrolls, scrollsAtRelease) << "the page scrolls on after the release";
}

} // namespace
