#include "GridFixture.h"

#include "grids/GridEventEditing.h"
#include "grids/mouse/GridMouseEvent.h"
#include "model/CalendarEvent.h"
#include "support/RecordingGridPageView.h"

#include <QTest>

namespace {

CalendarDate jan(int day)
{
    return CalendarDate(2008, 1, day);
}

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

    QPointF centreOf(const CalendarDate &date) { return grid->dayShapes().dayForDate(date)->rect.center(); }

    bool press(const QPointF &point, Qt::KeyboardModifiers modifiers = {}, int clicks = 1,
               ElementSelection gridSelected = ElementSelection::Selected)
    {
        return grid->handleMouseDown(GridMouseEvent{point, modifiers, clicks}, gridSelected, view);
    }
    bool pressDay(int date, Qt::KeyboardModifiers modifiers = {}, int clicks = 1)
    {
        return press(centreOf(jan(date)), modifiers, clicks);
    }

    // The selected days, by day of the month.
    QList<int> selectedDays() const
    {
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
    struct Case
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        int clicks;
        bool onSelectedDay;
        ElementSelection gridSelected;
        QSet<QString> takes;
        QStringList offered;
        bool taken;
        QList<int> selectedAfter;
    };
    const QString separator = QStringLiteral("separator");
    const QString dayPart = QStringLiteral("day part");
    const QString event = QStringLiteral("event");
    const Case cases[] = {
        {"command-option drags a separator", CommandOption, 1, false, ElementSelection::Selected, {separator},
         {separator}, true, {5}},
        {"else a part of the day", CommandOption, 1, false, ElementSelection::Selected, {dayPart},
         {separator, dayPart}, true, {5}},
        {"command-option taken by neither", CommandOption, 1, true, ElementSelection::Selected, {},
         {separator, dayPart}, false, {5, 8}},
        {"a press on a selected day drags its parts", {}, 1, true, ElementSelection::Selected, {dayPart}, {dayPart},
         true, {5, 8}},
        {"which may leave it to the cell", {}, 1, true, ElementSelection::Selected, {}, {dayPart}, true, {8}},
        {"a double click there goes to the events", {}, 2, true, ElementSelection::Selected, {event}, {event},
         true, {5, 8}},
        {"as does a command click, then toggling the day", Command, 1, true, ElementSelection::Selected, {}, {event},
         true, {5}},
        {"and a press on another day", {}, 1, false, ElementSelection::Selected, {}, {event}, true, {8}},
        {"an event taken is the end of it", {}, 1, false, ElementSelection::Selected, {event}, {event}, true, {5}},
        {"a grid not yet selected lets its cells be", {}, 1, false, ElementSelection::Unselected, {}, {event},
         false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid->setSelectedDayLayouts({grid->dayLayoutForDate(jan(5), WhenMissing::Create, WhenStyleless::LeaveStyleless)});
        if (c.onSelectedDay)
            grid->daySelection().addToSelectedDayLayouts(
                {grid->dayLayoutForDate(jan(8), WhenMissing::Create, WhenStyleless::LeaveStyleless)});
        grid->presses.clear();
        grid->takes = c.takes;
        EXPECT_EQ(press(centreOf(jan(8)), c.modifiers, c.clicks, c.gridSelected), c.taken);
        EXPECT_EQ(grid->presses, c.offered);
        EXPECT_EQ(selectedDays(), c.selectedAfter);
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
        grid->setSelectedDayLayouts({grid->dayLayoutForDate(jan(5), WhenMissing::Create, WhenStyleless::LeaveStyleless)});
        EXPECT_EQ(press(centreOf(c.date), {}, 2), c.taken);
        if (!c.taken)
            EXPECT_TRUE(selectedDays().isEmpty());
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
        grid->dayShapeCache().addEventShape(jan(8), {event, Region(frame)});
        return frame;
    }

    OVDateTokenTextView *editor() { return view.editors().editor; }

    CalendarEvent *event;
};

TEST_F(GridTitleEditTest, TheEditorCoversTheEventsFrameAndGrowsWithItsText)
{
    const QRectF frame = drawEvent();
    grid->eventEditing().deferredEditTitleOfEvent(event, jan(8), view);

    ASSERT_TRUE(editor());
    ASSERT_TRUE(editor()->isVisible());
    const QRect expected(QPoint(int(std::floor(frame.left() + 1)), int(std::floor(frame.top() + 2))),
                         QPoint(int(std::ceil(frame.right() - 1)) - 1, int(std::ceil(frame.bottom() + 2)) - 1));
    EXPECT_EQ(editor()->geometry().topLeft(), expected.topLeft());
    EXPECT_EQ(editor()->width(), expected.width());
    EXPECT_GE(editor()->height(), expected.height());
    EXPECT_TRUE(editor()->viewport()->autoFillBackground()) << "it hides the cell under it";
    EXPECT_EQ(grid->eventEditing().eventWithTitleBeingEdited(), event);

    const int oneLine = editor()->height();
    QTest::keyClick(editor(), Qt::Key_End);
    for (int line = 0; line < 4; ++line) {
        QTest::keyClick(editor(), Qt::Key_Return);
        QTest::keyClicks(editor(), QStringLiteral("more"));
    }
    EXPECT_GT(editor()->height(), oneLine) << "five lines need more room";

    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(grid->eventEditing().eventWithTitleBeingEdited(), nullptr);
    EXPECT_EQ(event->title(), QStringLiteral("Lunch"));
}

TEST_F(GridTitleEditTest, AnEventNotDrawnOnTheDateIsNotEdited)
{
    drawEvent();
    grid->eventEditing().deferredEditTitleOfEvent(event, jan(9), view);
    EXPECT_FALSE(editor() && editor()->isVisible());
    EXPECT_EQ(grid->eventEditing().eventWithTitleBeingEdited(), nullptr);
}

TEST_F(GridTitleEditTest, TheEditWaitsForTheRealEventLoopAndIsDroppedWhenTheGridGoesFirst)
{
    drawEvent();
    view.editors();
    grid->eventEditing().editTitleOfEvent(event, jan(8), view);
    EXPECT_FALSE(editor() && editor()->isVisible()) << "not before the loop comes round";
    QTRY_VERIFY(editor() && editor()->isVisible());
    EXPECT_EQ(grid->eventEditing().eventWithTitleBeingEdited(), event);
    grid->titleEditing().endFieldEditor();

    drawEvent();
    grid->eventEditing().editTitleOfEvent(event, jan(8), view);
    document.context.deleteObject(grid);
    QTest::qWait(20);
    EXPECT_FALSE(editor()->isVisible());
}

TEST_F(GridClicksTest, ADateSelectsItsDayAloneOrAddedAndADateOutsideTheIntervalNone)
{
    grid->selectDate(jan(8), SelectionChange::Replace);
    EXPECT_EQ(selectedDays(), QList<int>{8});
    grid->selectDate(jan(9), SelectionChange::Add);
    EXPECT_EQ(selectedDays(), (QList<int>{8, 9}));
    grid->selectDate(CalendarDate(2007, 12, 31), SelectionChange::Add);
    EXPECT_EQ(selectedDays(), (QList<int>{8, 9})) << "outside the interval";
    grid->selectDate(CalendarDate(2007, 12, 31), SelectionChange::Replace);
    EXPECT_TRUE(selectedDays().isEmpty());
}
