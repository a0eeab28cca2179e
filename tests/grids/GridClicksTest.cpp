/*
 * Drives a month grid with made-up mouse presses and key strokes and checks what is selected,
 * dragged or edited. A press goes through the grid's handleMouseDown together with a recording
 * view, whose driver then tells whether a drag began, while the grid's own selection tells which
 * days are chosen. Event frames are put into the grid's shape cache by hand, because clicks and
 * title edits depend on where an event was drawn. The title tests extend the same fixture and work
 * on the editor that the view supplies.
 */
#include "GridFixture.h"

#include "grids/DisplayStyleDayNumber.h"
#include "grids/GridEventEditing.h"
#include "grids/mouse/GridMouseEvent.h"
#include "model/CalendarEvent.h"
#include "support/RecordingGridPageView.h"
#include "support/TestDates.h"

#include <QTest>

namespace {

// Qt reports the Command key of a Mac as ControlModifier by default, and the Option key as
// AltModifier.
constexpr Qt::KeyboardModifiers Command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CommandOption = Qt::ControlModifier | Qt::AltModifier;

} // namespace

// January 2008 in a 700 x 520 month grid, clicked through the page view's
// stand-in; the page is shown 1:1, so a point of the page is a point of the
// grid.
class GridClicksTest : public GridTest
{
protected:
    GridClicksTest()
    {
        document.context.setUpTempItemContext();
        grid->setWidth(700);
        grid->setHeight(520);
        settle();
    }

    // The date must have a cell in the grid, since the shape found for it is used without a check.
    QPointF centreOf(const CalendarDate &date) { return grid->dayShapes().dayForDate(date)->rect.center(); }

    // Answers whether the grid took the press. The grid counts as selected by default, because an
    // unselected one leaves a press on its cells untaken.
    bool press(const QPointF &point, Qt::KeyboardModifiers modifiers = {}, int clicks = 1,
               ElementSelection gridSelected = ElementSelection::Selected)
    {
        return grid->handleMouseDown(GridMouseEvent{PagePoint(point), modifiers, clicks}, gridSelected, view);
    }
    bool pressDay(int date, Qt::KeyboardModifiers modifiers = {}, int clicks = 1)
    {
        return press(centreOf(jan(date)), modifiers, clicks);
    }

    // Makes the day's layout if there is none yet, but gives it no display style, so that
    // selecting a day in a test does not style it as well.
    DayLayout *dayOf(int date)
    {
        return grid->dayLayoutForDate(jan(date), WhenMissing::Create, WhenStyleless::LeaveStyleless);
    }

    QRectF numberOf(const CalendarDate &date)
    {
        return DisplayStyleDayNumber(*grid->cellDisplayStyle(grid->dayCellKind(date), date))
            .dateNumberRectInDateRect(grid->dayShapes().dayForDate(date)->rect);
    }

    // As the events' layout leaves it: `event` drawn 14 points high across
    // the cell of `date` low enough to miss its number. Answers its frame.
    QRectF frameOf(Event *event, const CalendarDate &date)
    {
        const QRectF cell = grid->dayShapes().dayForDate(date)->rect;
        const QRectF frame(cell.left() + 2, cell.top() + 30, cell.width() - 4, 14);
        // Earlier shapes go first, so that calling this again for each case leaves a single frame
        // for the event and not a pile of them.
        grid->dayShapeCache().clearEventShapes();
        grid->dayShapeCache().addEventShape(date, {event, Region(frame)});
        return frame;
    }

    // The selected days, by day of the month.
    QList<int> selectedDays() const
    {
        // Sorted so that tests can compare lists whatever order the selection keeps. Only the day
        // of the month is kept, so the 31st of December and the 31st of January would look alike
        // here.
        QList<int> days;
        for (const DayLayout *layout : grid->selection().selectedDayLayouts())
            days << layout->date().dayOfMonth();
        std::sort(days.begin(), days.end());
        return days;
    }

    RecordingGridPageView view;
};

TEST_F(GridClicksTest, APressGoesToTheDragsAndTheEventsBeforeTheCells)
{
    CalendarEvent *lunch = document.context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
    lunch->setupAfterInsert();
    lunch->setStartDate(jan(8));
    settle();
    const QRectF eighth = grid->dayShapes().dayForDate(jan(8))->rect;
    const QRectF first = grid->dayShapes().dayForDate(jan(1))->rect;
    const QPointF number = numberOf(jan(8)).center();
    const QPointF awayFromNumber(eighth.center().x(), eighth.bottom() - 4);
    // The 8th lies a week after the 1st and so directly below it; halfway between the two cells is
    // a point that belongs to neither.
    const QPointF gap(first.center().x(), (first.bottom() + eighth.top()) / 2);
    const QPointF onEvent = frameOf(lunch, jan(8)).center();
    struct Case
    {
        const char *name;
        QPointF point;
        Qt::KeyboardModifiers modifiers;
        int clicks;
        ElementSelection gridSelected;
        // What the press answers, and next to it whether the view's driver is dragging afterwards.
        // The two differ for a plain click, which is taken without a drag.
        bool taken;
        bool drags;
        QList<int> selectedAfter;
    };
    const Case cases[] = {
        {"command-option on a gap drags it", gap, CommandOption, 1, ElementSelection::Selected, true, true, {5, 8}},
        {"else a day's number", number, CommandOption, 1, ElementSelection::Selected, true, true, {5, 8}},
        {"command-option on neither", awayFromNumber, CommandOption, 1, ElementSelection::Selected, false, false,
         {5, 8}},
        {"a press on a selected day's number drags it", number, {}, 1, ElementSelection::Selected, true, true,
         {5, 8}},
        {"elsewhere on the day it is a click on the cell", awayFromNumber, {}, 1, ElementSelection::Selected, true,
         false, {8}},
        {"a command click there toggles the day", number, Command, 1, ElementSelection::Selected, true, false, {5}},
        // Without a document the event is selected in the grid only, and
        // so not dragged.
        {"an event drawn is clicked before its cell", onEvent, {}, 1, ElementSelection::Selected, true, false, {}},
        {"a grid not yet selected lets its cells be", awayFromNumber, {}, 1, ElementSelection::Unselected, false,
         false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the 5th and the 8th selected and no event selected, so {5, 8}
        // afterwards means that the press left the days alone.
        grid->setSelectedDayLayouts({dayOf(5), dayOf(8)});
        grid->setGridSelectedEvents({});
        // Drawn after the days' layouts were made, which drops the cells.
        grid->dayShapes();
        frameOf(lunch, jan(8));
        EXPECT_EQ(press(c.point, c.modifiers, c.clicks, c.gridSelected), c.taken);
        EXPECT_EQ(view.driver.isDragging(), c.drags);
        EXPECT_EQ(selectedDays(), c.selectedAfter);
        // The event may end up selected only in the case that presses the centre of its frame;
        // every other point has to leave it unselected.
        EXPECT_EQ(grid->eventSelection().isSelected(lunch), c.point == onEvent);
        // Ends the press, so that a drag begun in this case is not still running in the next one.
        view.release();
    }
}

TEST_F(GridClicksTest, AClickSelectsADayAloneAndACommandClickTogglesIt)
{
    EXPECT_TRUE(pressDay(8));
    EXPECT_EQ(selectedDays(), QList<int>{8});
    EXPECT_TRUE(pressDay(9));
    EXPECT_EQ(selectedDays(), QList<int>{9});
    EXPECT_TRUE(pressDay(10, Command));
    EXPECT_EQ(selectedDays(), (QList<int>{9, 10}));
    EXPECT_TRUE(pressDay(9, Command));
    EXPECT_EQ(selectedDays(), QList<int>{10});
    EXPECT_TRUE(pressDay(10, Command));
    EXPECT_TRUE(selectedDays().isEmpty()) << "the last day taken away leaves no selection";
    EXPECT_TRUE(grid->selection().selectedDisplayStyles().isEmpty());

    EXPECT_TRUE(pressDay(12, Qt::ShiftModifier)) << "shift selects as a plain click";
    EXPECT_EQ(selectedDays(), QList<int>{12});
    grid->wasSelected(ElementSelection::Selected);
    EXPECT_EQ(selectedDays(), QList<int>{12});
    grid->wasSelected(ElementSelection::Unselected);
    EXPECT_TRUE(selectedDays().isEmpty()) << "the grid let go of";
    pressDay(12);
    // Three points up and left of the grid's corner: the press is not taken, yet it still clears
    // the 12th selected just before.
    EXPECT_FALSE(press(grid->gridRect().topLeft() - QPointF(3, 3))) << "outside every cell";
    EXPECT_TRUE(selectedDays().isEmpty());
}

// Without a document the calendar makes no event: the click is taken all
// the same (the document's tests see the event made).
TEST_F(GridClicksTest, ADoubleClickOnADayMakesAnEventOnlyWhereTheGridShowsItsEvents)
{
    struct Case
    {
        const char *name;
        CalendarDate date;
        bool showEvents;
        bool showNonIntervalDays;
        bool taken;
    };
    const Case cases[] = {
        {"a day of the month", jan(15), true, false, true},
        {"a day of the month, events hidden", jan(15), false, true, false},
        {"a day before the month, hidden", CalendarDate(2007, 12, 31), true, false, false},
        {"a day before the month, shown", CalendarDate(2007, 12, 31), true, true, true},
        {"shown but events hidden", CalendarDate(2007, 12, 31), false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid->setShowEvents(c.showEvents);
        grid->setShowNonIntervalDays(c.showNonIntervalDays);
        // The 5th is selected beforehand so that a refused double click can be seen to clear the
        // selection, and not merely to find it empty.
        grid->setSelectedDayLayouts({dayOf(5)});
        EXPECT_EQ(press(centreOf(c.date), {}, 2), c.taken);
        if (!c.taken) {
            EXPECT_TRUE(selectedDays().isEmpty());
        }
    }
}

// Title editing in place ---------------------------------------------------------------------------

class GridTitleEditTest : public GridClicksTest
{
protected:
    GridTitleEditTest()
        : event(document.context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent")))
    {
        event->setupAfterInsert();
        event->setTitle(QStringLiteral("Lunch"));
        settle();
    }

    // As the events' layout leaves it: the event drawn 14 points high
    // across the top of the 8th's cell, under its day number.
    QRectF drawEvent()
    {
        const QRectF cell = grid->dayShapes().dayForDate(jan(8))->rect;
        const QRectF frame(cell.left() + 2, cell.top() + 16, cell.width() - 4, 14);
        // Unlike frameOf(), this adds to the shapes already in the cache, and it places the frame
        // 16 points below the cell's top instead of 30.
        grid->dayShapeCache().addEventShape(jan(8), {event, Region(frame)});
        return frame;
    }

    OVDateTokenTextView *editor() { return view.editors().editor; }

    CalendarEvent *event;
};

TEST_F(GridTitleEditTest, TheEditorCoversTheEventsFrameAndGrowsWithItsText)
{
    const QRectF frame = drawEvent();
    // Calls the deferred step itself, so the editor is open on return. The usual way in,
    // editTitleOfEvent(), opens it only when the event loop comes round.
    grid->eventEditing().deferredEditTitleOfEvent(event, jan(8), view, TitleSelection::Caret);

    ASSERT_TRUE(editor());
    ASSERT_TRUE(editor()->isVisible());
    // The frame is drawn in by a point on the left and right, moved down by two, and rounded
    // outwards to whole pixels. The closing -1 is there because a QRect's second corner lies
    // inside it: a frame from 100.5 to 190.5 across gives pixels 101 to 189, a width of 89.
    const QRect expected(QPoint(int(std::floor(frame.left() + 1)), int(std::floor(frame.top() + 2))),
                         QPoint(int(std::ceil(frame.right() - 1)) - 1, int(std::ceil(frame.bottom() + 2)) - 1));
    EXPECT_EQ(editor()->geometry().topLeft(), expected.topLeft());
    EXPECT_EQ(editor()->width(), expected.width());
    EXPECT_GE(editor()->height(), expected.height());
    EXPECT_TRUE(editor()->viewport()->autoFillBackground()) << "it hides the cell under it";
    EXPECT_EQ(grid->eventWithTitleBeingEdited(), event);

    const int oneLine = editor()->height();
    QTest::keyClick(editor(), Qt::Key_End);
    for (int line = 0; line < 4; ++line) {
        // Shift with Return breaks the line inside the title. Four rounds after the original
        // "Lunch" make the five lines.
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(editor(), QStringLiteral("more"));
    }
    EXPECT_GT(editor()->height(), oneLine) << "five lines need more room";

    // Escape gives the edit up: the typed lines are dropped and the event keeps its old title.
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(grid->eventWithTitleBeingEdited(), nullptr);
    EXPECT_EQ(event->title(), QStringLiteral("Lunch"));
}

TEST_F(GridTitleEditTest, AnEventNotDrawnOnTheDateIsNotEdited)
{
    drawEvent();
    grid->eventEditing().deferredEditTitleOfEvent(event, jan(9), view, TitleSelection::Caret);
    EXPECT_FALSE(editor() && editor()->isVisible());
    EXPECT_EQ(grid->eventWithTitleBeingEdited(), nullptr);
}

TEST_F(GridTitleEditTest, TheEditWaitsForTheRealEventLoopAndIsDroppedWhenTheGridGoesFirst)
{
    drawEvent();
    view.editors();
    // Only asks for the edit; nothing may show until control is back in the event loop, which
    // QTRY_VERIFY below keeps running while it waits.
    grid->eventEditing().editTitleOfEvent(event, jan(8), view, TitleSelection::Caret);
    EXPECT_FALSE(editor() && editor()->isVisible()) << "not before the loop comes round";
    QTRY_VERIFY(editor() && editor()->isVisible());
    EXPECT_EQ(grid->eventWithTitleBeingEdited(), event);
    // Closes the first edit, so that the second request starts with no editor open.
    grid->titleEditing().endFieldEditor();

    drawEvent();
    grid->eventEditing().editTitleOfEvent(event, jan(8), view, TitleSelection::Caret);
    // The grid is deleted while the edit it was asked for is still waiting, so the wait that
    // follows must not touch the grid.
    document.context.deleteObject(grid);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !editor()->isVisible(); }, 20000));
}

TEST_F(GridClicksTest, ADateSelectsItsDayAloneOrAddedAndADateOutsideTheIntervalNone)
{
    grid->selectDate(jan(8), SelectionChange::Replace);
    EXPECT_EQ(selectedDays(), QList<int>{8});
    grid->selectDate(jan(9), SelectionChange::Add);
    EXPECT_EQ(selectedDays(), (QList<int>{8, 9}));
    // An outside date adds nothing but leaves the selection standing, whereas replacing with one,
    // as below, empties it.
    grid->selectDate(CalendarDate(2007, 12, 31), SelectionChange::Add);
    EXPECT_EQ(selectedDays(), (QList<int>{8, 9})) << "outside the interval";
    grid->selectDate(CalendarDate(2007, 12, 31), SelectionChange::Replace);
    EXPECT_TRUE(selectedDays().isEmpty());
}
