#include "LayoutFixture.h"

#include "elements/tokens/ScopedInspectorServices.h"
#include "grids/GridConstants.h"
#include "grids/GridEventEditing.h"
#include "grids/MonthGrid.h"
#include "grids/mouse/GridMouseEvent.h"
#include "elements/items/ItemConstants.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/RecurringEvent.h"
#include "platform/notify/NotificationCenter.h"
#include "support/OneUndoStep.h"
#include "support/RecordingGridPageView.h"
#include "support/RecordingInspectorServices.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

CalendarDate jan(int day)
{
    return CalendarDate(2008, 1, day);
}

} // namespace

// January 2008's month grid on the current page of a document, the page
// shown 1:1 by the page view's stand-in, with the inspectors' stand-in in
// place. Events are drawn into it as the events' layout leaves them, then
// the pass ends as the drawing ends it.
class GridEventsTest : public LayoutTest
{
protected:
    GridEventsTest()
        : grid(context()->insertNewObject<MonthGrid>(MonthGridEntity))
        , inspectorsInPlace(inspectors)
    {
        layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::CurrentPage);
        grid->setupAfterInsert();
        grid->setWidth(700);
        grid->setHeight(520);
        lunch = eventOn(jan(8), QStringLiteral("Lunch"));
        dinner = eventOn(jan(9), QStringLiteral("Dinner"));
        // Its first drawing names its week days.
        drawPass({});
        settle();
        inspectors.requests.clear();
    }

    CalendarEvent *eventOn(const CalendarDate &day, const QString &title)
    {
        return document.newCalendarEventForDate(day, title, MoreToCome::Yes, {});
    }

    // Where `event` is drawn in the cell of `date`: a strip under the day number.
    QRectF frameIn(const CalendarDate &date)
    {
        const QRectF cell = grid->dayShapes().dayForDate(date)->rect;
        return QRectF(cell.left() + 2, cell.top() + 16, cell.width() - 4, 14);
    }

    // One pass of the drawing with these events drawn on their start days.
    void drawPass(const QList<Event *> &events)
    {
        GridDisplayRecord &record = grid->displayRecord();
        record.resetDisplayedEvents();
        grid->dayShapes();
        for (Event *event : events) {
            const QRectF frame = frameIn(event->startDate());
            grid->dayShapeCache().addEventShape(event->startDate(), {event, Region(frame), {}});
            QPainterPath outline;
            outline.addRect(frame);
            record.addDisplayedEvent(event, outline);
        }
        QImage page(720, 540, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&page);
        grid->draw(painter, ElementSelection::Selected);

    }

    bool press(const QPointF &point, int clicks = 1)
    {
        return grid->handleMouseDown(GridMouseEvent{point, {}, clicks}, ElementSelection::Selected, view);
    }

    QList<ManagedObject *> selectedCalendarWide() const { return document.selectedEvents(); }

    QStringList titlesOn(const CalendarDate &day) const
    {
        QStringList titles;
        for (ManagedObject *object : calendar->allEvents())
            if (const auto *event = dynamic_cast<Event *>(object); event && event->startDate() == day.beginningOfDay())
                titles << event->title();
        titles.sort();
        return titles;
    }

    MonthGrid *grid;
    RecordingInspectorServices inspectors;
    ScopedInspectorServices inspectorsInPlace;
    RecordingGridPageView view;
    CalendarEvent *lunch = nullptr;
    CalendarEvent *dinner = nullptr;
};

// The event selection ------------------------------------------------------------------------------

TEST_F(GridEventsTest, SelectingInTheGridSelectsCalendarWideAndAnEventOffTheGridOnlyThere)
{
    drawPass({lunch, dinner});
    grid->selectEvent(lunch, SelectionChange::Replace);
    grid->selectEvent(dinner, SelectionChange::Add);
    EXPECT_EQ(grid->gridSelectedEvents(), (QList<ManagedObject *>{lunch, dinner}));
    EXPECT_EQ(selectedCalendarWide(), (QList<ManagedObject *>{lunch, dinner}));

    CalendarEvent *march = eventOn(CalendarDate(2008, 3, 3), QStringLiteral("Spring"));
    grid->selectEvent(march, SelectionChange::Replace);
    EXPECT_TRUE(grid->gridSelectedEvents().isEmpty()) << "its others let go, the event outside not taken";
    EXPECT_EQ(selectedCalendarWide(), QList<ManagedObject *>{march}) << "still selected calendar-wide";
}

TEST_F(GridEventsTest, TheGridFollowsTheCalendarWideSelection)
{
    drawPass({lunch, dinner});
    grid->selectEvent(lunch, SelectionChange::Replace);
    grid->selectEvent(dinner, SelectionChange::Add);

    document.unselectEvent(dinner);
    EXPECT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{lunch});
    document.selectEvent(dinner, SelectionChange::Replace);
    EXPECT_TRUE(grid->gridSelectedEvents().isEmpty()) << "lunch left the calendar-wide selection";
}

TEST_F(GridEventsTest, AnEventDeletedOrMovedOffThePageIsNoLongerSelected)
{
    drawPass({lunch, dinner});
    grid->selectEvent(lunch, SelectionChange::Replace);
    grid->selectEvent(dinner, SelectionChange::Add);

    document.deleteEvents({dinner});
    EXPECT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{lunch});

    drawPass({lunch});
    EXPECT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{lunch}) << "still drawn, still selected";
    lunch->setStartDate(CalendarDate(2008, 3, 3));
    drawPass({});
    EXPECT_TRUE(grid->gridSelectedEvents().isEmpty());
    EXPECT_TRUE(selectedCalendarWide().isEmpty()) << "unselected calendar-wide too";
}

TEST_F(GridEventsTest, LettingAllEventsGoIsAnnouncedOnlyWhenThereWereAny)
{
    int announced = 0;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        GridUnselectedAllEventsNotification, static_cast<const ManagedObject *>(grid),
        [&announced](const Notification &) { ++announced; });
    grid->clearGridSelectedEvents();
    EXPECT_EQ(announced, 0);
    drawPass({lunch});
    grid->selectEvent(lunch, SelectionChange::Replace);
    grid->clearGridSelectedEvents();
    grid->clearGridSelectedEvents();
    EXPECT_EQ(announced, 1);
}

// Clicks on events and days --------------------------------------------------------------------------

TEST_F(GridEventsTest, AClickOnAnEventSelectsItAloneAndADoubleClickEditsItsTitle)
{
    grid->selectDate(jan(3), SelectionChange::Replace);
    grid->selectEvent(dinner, SelectionChange::Replace);
    // Drawn after the day's layout was made, which drops the cells.
    drawPass({lunch, dinner});

    EXPECT_TRUE(press(frameIn(jan(8)).center()));
    EXPECT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{lunch});
    EXPECT_EQ(selectedCalendarWide(), QList<ManagedObject *>{lunch});
    EXPECT_TRUE(grid->selection().selectedDayLayouts().isEmpty());

    EXPECT_FALSE(press(frameIn(jan(9)).center(), 2)) << "the click leaves the rest to the editor";
    EXPECT_TRUE(grid->gridSelectedEvents().isEmpty());
    QTRY_COMPARE(grid->eventEditing().eventWithTitleBeingEdited(), dinner);
    EXPECT_EQ(selectedCalendarWide(), QList<ManagedObject *>{dinner}) << "the edited event";
}

TEST_F(GridEventsTest, ADoubleClickOnADayMakesANewEventThereInOneUndoStep)
{
    const ScopedClock afternoon(CalendarDate(2008, 1, 10, 15, 40, 12));
    grid->selectDate(jan(3), SelectionChange::Replace);
    const auto snapshot = [this] { return titlesOn(jan(15)).join(QLatin1Char(',')).toStdString(); };
    const std::string before = snapshot();

    EXPECT_TRUE(press(grid->dayShapes().dayForDate(jan(15))->rect.center(), 2));
    const QList<ManagedObject *> selected = selectedCalendarWide();
    ASSERT_EQ(selected.size(), 1);
    const auto *made = dynamic_cast<const CalendarEvent *>(selected.first());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->startDateAndTime(), CalendarDate(2008, 1, 15, 15, 40)) << "the day at this hour and minute";
    EXPECT_TRUE(grid->selection().selectedDayLayouts().isEmpty());
    EXPECT_EQ(inspectors.requests, (std::vector<RecordingInspectorServices::PaneRequest>{
                                       {EventInspectorPane, CurrentInspectorTab, InspectorShow::IfVisible}}))
        << "the title is edited in the grid, not the inspector";
    expectOneUndoStep(*undo(), snapshot, before, "CreateCalendarEventActionName");
}

TEST_F(GridEventsTest, ANewEventOnADayThatOverflowedIsEditedInTheInspector)
{
    grid->displayRecord().addDrawingOverflowedDate(jan(15));
    ASSERT_TRUE(grid->eventEditing().newCalendarEventOnDate(jan(15), &view));
    ASSERT_TRUE(grid->eventEditing().newCalendarEventOnDate(jan(16), nullptr)) << "nor without a view";
    const RecordingInspectorServices::PaneRequest titleTab{EventInspectorPane, 0, InspectorShow::IfVisible};
    EXPECT_EQ(std::count(inspectors.requests.cbegin(), inspectors.requests.cend(), titleTab), 2);
}

// The font and alignment commands ---------------------------------------------------------------------

TEST_F(GridEventsTest, TheFontAndAlignmentOfSelectedEventsChangeAsOneStep)
{
    drawPass({lunch, dinner});
    grid->selectEvent(dinner, SelectionChange::Replace);
    grid->selectEvent(lunch, SelectionChange::Add);
    EXPECT_EQ(grid->font(), lunch->font()) << "the earliest selected event's";

    const QFont serif(QStringLiteral("DejaVu Serif"), 15);
    const auto fonts = [this] {
        return QStringLiteral("%1 %2").arg(lunch->font()->toString(), dinner->font()->toString()).toStdString();
    };
    settle();
    std::string before = fonts();
    grid->changeFontTo(serif);
    EXPECT_EQ(lunch->font(), serif);
    expectOneUndoStep(*undo(), fonts, before, "ChangeFontActionName");

    const auto alignments = [this] {
        return QStringLiteral("%1 %2").arg(int(lunch->textAlignment())).arg(int(dinner->textAlignment())).toStdString();
    };
    settle();
    before = alignments();
    const AttributedString gridTitle = grid->titleAttributedString();
    grid->setTextAlignment(TextAlignment::Right);
    EXPECT_EQ(dinner->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(grid->titleAttributedString(), gridTitle) << "the grid's own title is left alone";
    expectOneUndoStep(*undo(), alignments, before, "ChangeFontActionName");
}

TEST_F(GridEventsTest, AnEventAskingToBeDrawnRedrawsTheGridShowingItOrAnOccurrenceOfItsSeries)
{
    int redraws = 0;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        DisplayItemNeedsDisplayNotification, static_cast<const ManagedObject *>(grid),
        [&redraws](const Notification &) { ++redraws; });
    dinner->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq}});
    QList<RecurringEvent *> occurrences = dinner->ovRecurringEvents();
    ASSERT_FALSE(occurrences.isEmpty());
    drawPass({lunch, occurrences.first()});
    EventLoopTurn::finish();

    const struct
    {
        const char *name;
        Event *event;
        bool redrawn;
    } cases[] = {
        {"an event drawn", lunch, true},
        {"a series with an occurrence drawn", dinner, true},
        {"an event not drawn", eventOn(jan(20), QStringLiteral("Walk")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EventLoopTurn::finish();
        redraws = 0;
        c.event->needsDisplay();
        EventLoopTurn::finish();
        EXPECT_EQ(redraws > 0, c.redrawn);
    }
}
