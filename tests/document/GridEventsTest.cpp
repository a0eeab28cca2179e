#include "LayoutFixture.h"

#include "elements/tokens/ScopedPanelServices.h"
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
#include "support/RecordingPanelServices.h"
#include "support/TestDates.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// January 2008's month grid on the current page of a document, the page
// shown 1:1 by the page view's stand-in, with the inspectors' stand-in in
// place; each pass of its drawing lays out and draws the events of its days.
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
        drawPass();
        settle();
        inspectors.requests.clear();
    }

    CalendarEvent *eventOn(const CalendarDate &day, const QString &title)
    {
        return document.newCalendarEventForDate(day, title, MoreToCome::Yes, {});
    }

    // Where the last pass drew `event` on its first day.
    QRectF frameOf(const Event *event)
    {
        const GridDayShape *day = grid->dayShapes().dayForDate(event->startDate());
        for (const GridEventShape &drawn : day->eventShapes)
            if (drawn.event == event)
                return drawn.shape.bounds();
        return {};
    }

    void drawPass()
    {
        QImage page(720, 540, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&page);
        grid->draw(painter, ElementSelection::Selected);
    }

    bool press(const QPointF &point, int clicks = 1)
    {
        return grid->handleMouseDown(GridMouseEvent{PagePoint(point), {}, clicks}, ElementSelection::Selected, view);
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
    RecordingPanelServices inspectors;
    ScopedPanelServices inspectorsInPlace;
    RecordingGridPageView view;
    CalendarEvent *lunch = nullptr;
    CalendarEvent *dinner = nullptr;
};

// The event selection ------------------------------------------------------------------------------

TEST_F(GridEventsTest, SelectingInTheGridSelectsCalendarWideAndAnEventOffTheGridOnlyThere)
{
    drawPass();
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
    drawPass();
    grid->selectEvent(lunch, SelectionChange::Replace);
    grid->selectEvent(dinner, SelectionChange::Add);

    document.unselectEvent(dinner);
    EXPECT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{lunch});
    document.selectEvent(dinner, SelectionChange::Replace);
    EXPECT_TRUE(grid->gridSelectedEvents().isEmpty()) << "lunch left the calendar-wide selection";
}

TEST_F(GridEventsTest, AnEventDeletedOrMovedOffThePageIsNoLongerSelected)
{
    drawPass();
    grid->selectEvent(lunch, SelectionChange::Replace);
    grid->selectEvent(dinner, SelectionChange::Add);

    document.deleteEvents({dinner});
    EXPECT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{lunch});

    drawPass();
    EXPECT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{lunch}) << "still drawn, still selected";
    lunch->setStartDate(CalendarDate(2008, 3, 3));
    drawPass();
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
    drawPass();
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
    drawPass();

    EXPECT_TRUE(press(frameOf(lunch).center()));
    EXPECT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{lunch});
    EXPECT_EQ(selectedCalendarWide(), QList<ManagedObject *>{lunch});
    EXPECT_TRUE(grid->selection().selectedDayLayouts().isEmpty());

    view.release();
    EXPECT_FALSE(press(frameOf(dinner).center(), 2)) << "the click leaves the rest to the editor";
    EXPECT_TRUE(grid->gridSelectedEvents().isEmpty());
    QTRY_COMPARE(grid->eventWithTitleBeingEdited(), dinner);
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
    EXPECT_EQ(inspectors.requests, (std::vector<RecordingPanelServices::PaneRequest>{
                                       {EventInspectorPane, CurrentInspectorTab, InspectorShow::IfVisible}}))
        << "the title is edited in the grid, not the inspector";
    QTRY_VERIFY(grid->eventWithTitleBeingEdited() == made);
    const QPointF corner = frameOf(made).topLeft() + QPointF(1, 2);
    const QPoint onWholePoints(int(std::floor(corner.x())), int(std::floor(corner.y())));
    EXPECT_EQ(view.editors().editor->geometry().topLeft(), onWholePoints) << "over the new event as the grid lays it out";
    grid->titleEditing().endFieldEditor();
    expectOneUndoStep(*undo(), snapshot, before, "CreateCalendarEventActionName");
}

TEST_F(GridEventsTest, ANewEventOnADayThatOverflowedIsEditedInTheInspector)
{
    grid->displayRecord().addDrawingOverflowedDate(jan(15));
    ASSERT_TRUE(grid->eventEditing().newCalendarEventOnDate(jan(15), &view));
    ASSERT_TRUE(grid->eventEditing().newCalendarEventOnDate(jan(16), nullptr)) << "nor without a view";
    const RecordingPanelServices::PaneRequest titleTab{EventInspectorPane, 0, InspectorShow::IfVisible};
    EXPECT_EQ(std::count(inspectors.requests.cbegin(), inspectors.requests.cend(), titleTab), 2);
}

// The font and alignment commands ---------------------------------------------------------------------

TEST_F(GridEventsTest, TheFontAndAlignmentOfSelectedEventsChangeAsOneStep)
{
    drawPass();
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
    expectOneUndoStep(*undo(), alignments, before, "ChangeTextAlignmentActionName");
}

TEST_F(GridEventsTest, AnEventAskingToBeDrawnRedrawsTheGridShowingItOrAnOccurrenceOfItsSeries)
{
    int redraws = 0;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        DisplayItemNeedsDisplayNotification, static_cast<const ManagedObject *>(grid),
        [&redraws](const Notification &) { ++redraws; });
    // Weekly from a Wednesday before the grid's first drawn day.
    CalendarEvent *choir = eventOn(CalendarDate(2007, 12, 26), QStringLiteral("Choir"));
    choir->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq}});
    drawPass();
    EventLoopTurn::finish();
    ASSERT_FALSE(grid->displayRecord().isEventShowing(choir));
    const QList<RecurringEvent *> occurrences = choir->ovRecurringEvents();
    ASSERT_TRUE(std::any_of(occurrences.cbegin(), occurrences.cend(), [this](const RecurringEvent *occurrence) {
        return grid->displayRecord().isEventShowing(occurrence);
    }));

    const struct
    {
        const char *name;
        Event *event;
        bool redrawn;
    } cases[] = {
        {"an event drawn", lunch, true},
        {"a series with an occurrence drawn", choir, true},
        {"an event not drawn", eventOn(CalendarDate(2008, 3, 3), QStringLiteral("Walk")), false},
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
