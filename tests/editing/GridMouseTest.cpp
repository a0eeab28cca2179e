/*
 * Sends mouse drags through a shown page view and checks what they do to a month grid. Two tests
 * drag, one a gap between weeks and one an event, and compare a text taken before with the state
 * afterwards, which must be a single undo step. Both clear the undo manager just before the drag,
 * so that the step found there is the drag's own. The last test follows the dashes round a
 * selected day, which move in the active window and stand still behind another one.
 */
#include "ShownPageView.h"

#include "GridPages.h"

#include "grids/CellGrid.h"
#include "grids/GridDayShapes.h"
#include "model/CalendarEvent.h"
#include "grids/mouse/MonthGridSeparators.h"
#include "editing/OVScrollView.h"
#include "editing/PageOverlay.h"
#include "model/UndoActionNames.h"
#include "support/OneUndoStep.h"

#include <QMouseEvent>

#include <cmath>

namespace {

// A press at `pagePoint` with `modifiers`, dragged `steps` times by `step`
// and let go, sent to the page view as the window system would.
void dragOnView(CalendarView &view, const QPointF &pagePoint, Qt::KeyboardModifiers modifiers, const QPointF &step,
                int steps)
{
    // The page point is converted afresh for each event, so a view that scrolled or changed scale
    // in between would still get the place meant on the page. The event loop runs after each
    // event, so the next one meets a view that has handled the last.
    const auto send = [&](QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
        const QPointF onView = view.viewPoint(PagePoint(at)).value;
        QMouseEvent event(type, onView, view.mapToGlobal(onView), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(&view, &event);
        EventLoopTurn::finish();
    };
    QPointF at = pagePoint;
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    for (int n = 0; n < steps; ++n) {
        at += step;
        send(QEvent::MouseMove, at, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// The grid's rows as text, to be compared before and after. QString::number keeps six significant
// digits, so smaller differences do not count.
std::string rowEdges(const CellGrid &grid)
{
    QStringList edges;
    for (const float edge : grid.geometry().rowEdges())
        edges << QString::number(edge);
    return edges.join(QLatin1Char(' ')).toStdString();
}

TEST(PageViewGridDrags, AGapDraggedThroughTheViewIsOneStep)
{
    GridPages pages({CalendarDate(2009, 2, 1), 1, QSizeF(792, 612), 1});
    ShownPageView shown(pages.document(), QSize(900, 700));
    CellGrid &grid = pages.grid();
    pages.document().setSelectedDisplayItems({&grid});
    ShownPageView::settle();
    pages.document().undoManager()->removeAllActions();
    const QList<QRectF> gaps = MonthGridSeparators(grid.geometry()).horizontalSeparators();
    ASSERT_FALSE(gaps.isEmpty());
    const std::string before = rowEdges(grid);

    // Command+Option drags the gap between the first two weeks 20 points down.
    dragOnView(shown.view(), gaps.first().center(), Qt::ControlModifier | Qt::AltModifier, QPointF(0, 2), 10);

    EXPECT_EQ(pages.document().selectedDisplayItems(), QList<DisplayItem *>{&grid}) << "the grid stays where it was";
    expectOneUndoStep(*pages.document().undoManager(), [&grid] { return rowEdges(grid); }, before, "DragActionName");
}

TEST(PageViewGridDrags, AnEventDraggedToAnotherDayThroughTheViewIsOneStep)
{
    const CalendarDate february10(2009, 2, 10);
    const CalendarDate february17(2009, 2, 17);
    GridPages pages({CalendarDate(2009, 2, 1), 1, QSizeF(792, 612), 1});
    const QList<CalendarEvent *> lunch = pages.addEvents(
        {EventLine{true, february10, february10, QStringLiteral("Lunch"), {}, 0}});
    ASSERT_EQ(lunch.size(), 1);
    ShownPageView shown(pages.document(), QSize(900, 700));
    CellGrid &grid = pages.grid();
    pages.document().setSelectedDisplayItems({&grid});
    ShownPageView::settle();
    pages.document().undoManager()->removeAllActions();
    // Stays empty unless the day holds a shape for this very event; the ASSERT below then ends the
    // test before a drag from a meaningless point.
    QRectF drawn;
    for (const GridEventShape &shape : grid.dayShapes().dayForDate(february10)->eventShapes)
        if (shape.event == lunch.first())
            drawn = shape.shape.bounds();
    ASSERT_FALSE(drawn.isEmpty());
    const auto startDay = [&] { return lunch.first()->startDate().descriptionDateOnly().toStdString(); };
    const std::string before = startDay();

    // Shapes lie in grid coordinates while dragOnView takes page points, so both ends are
    // converted. The way is walked in eight moves of an eighth each and ends in the middle of
    // February 17, one week after the start.
    const PagePoint from = grid.convertPointToLayout(GridPoint(drawn.center()));
    const PagePoint to = grid.convertPointToLayout(GridPoint(grid.dayShapes().dayForDate(february17)->rect.center()));
    dragOnView(shown.view(), from.toPointF(), Qt::NoModifier, (to - from) / 8, 8);

    EXPECT_EQ(startDay(), february17.descriptionDateOnly().toStdString());
    EXPECT_EQ(pages.document().selectedDisplayItems(), QList<DisplayItem *>{&grid}) << "the grid did not move";
    expectOneUndoStep(*pages.document().undoManager(), startDay, before, "EventStartDateActionName");
}

// A day selected in a grid is ringed by dashes that move while the window
// is active, a step each 0.06 s, the phase running 10, 9, ... 1; the timer
// runs only while there is such an outline.
TEST(PageViewGridDrags, TheOutlineOfSelectedDaysMovesOnlyInTheActiveWindow)
{
    GridPages pages({CalendarDate(2009, 2, 1), 1, QSizeF(792, 612), 1});
    ShownPageView shown(pages.document(), QSize(900, 700));
    shown.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window()));
    CellGrid &grid = pages.grid();
    PageOverlay &overlay = shown.scroll().overlay();
    pages.document().setSelectedDisplayItems({&grid});
    ShownPageView::settle();
    EXPECT_FALSE(overlay.isAnimating());

    grid.selectDate(CalendarDate(2009, 2, 10), SelectionChange::Replace);
    overlay.update();
    ShownPageView::settle();
    ASSERT_TRUE(overlay.isAnimating());
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay.dashPhase() != 0; }, 20000)) << "the timer moves the dashes";
    // The steps themselves, counted: 10 after 0, then down to 1 and round.
    overlay.update();
    const double first = overlay.dashPhase();
    // Twelve steps are more than one round of ten, so the wrap is passed whatever the first phase
    // is. The loop runs no events of its own, which keeps the timer from adding steps to the
    // count.
    for (int step = 1; step <= 12; ++step) {
        overlay.dashStep();
        // Counts down and wraps from 1 to 10. With first at 10, step 1 gives fmod(108, 10) + 1 =
        // 9, step 9 gives fmod(100, 10) + 1 = 1 and step 10 gives 10 again. The added 100 keeps
        // the argument positive, as the result of fmod takes its sign.
        const double expected = std::fmod(first - step + 100 - 1, 10) + 1;
        EXPECT_EQ(overlay.dashPhase(), expected) << step;
    }

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const double still = overlay.dashPhase();
    QTest::qWait(5 * PageOverlay::DashStepMilliseconds);
    // Called by hand as well, so the check does not rest on the timer alone: the step itself must
    // leave the phase as it is in an inactive window.
    overlay.dashStep();
    EXPECT_EQ(overlay.dashPhase(), still) << "in the background the outline stands still";

    // Once the day and the grid are both deselected there is nothing left to outline, and the
    // animation must end.
    grid.selectDate(CalendarDate(), SelectionChange::Replace);
    pages.document().setSelectedDisplayItems({});
    ShownPageView::settle();
    EXPECT_FALSE(overlay.isAnimating());
}

} // namespace
