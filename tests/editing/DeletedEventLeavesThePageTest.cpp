#include "support/CalendarDocumentFixture.h"

#include "document/DocumentConstants.h"
#include "document/commands/ElementCreation.h"
#include "editing/CalendarView.h"
#include "editing/OVScrollView.h"
#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventTableView.h"
#include "editing/window/CalendarWindow.h"
#include "editing/window/EventListWindowPart.h"
#include "grids/CellGrid.h"
#include "grids/GridDayShapes.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/QuietWindowHost.h"
#include "support/RenderOutput.h"
#include "support/ScopedUserSetting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const CalendarDate Dentist(2008, 1, 16);

// A window on a document of 2008 whose page holds a month grid, and the
// page as it shows before and after one event, "Dentist", is added on
// Wednesday 16 January.
class DeletedEventTest : public ::testing::Test
{
protected:
    DeletedEventTest()
    {
        UserSettings::standard().setInteger(7, EventListShownTypes);
        std::unique_ptr<CalendarDocument> made = calendarDocument(12);
        made->settings().setEventTableShowing(true);
        made->elementCreation().addDisplayItemOfType(ElementType::MonthGrid);
        EventLoopTurn::finish();
        made->undoManager()->removeAllActions();
        window = new CalendarWindow(std::move(made), host);
        window->resize(1100, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        settle();
        for (DisplayItem *item : page().displayItems())
            if ((grid = dynamic_cast<CellGrid *>(item)))
                break;
        withoutEvent = pageOnScreen();
        event = document().managedObjectContext()->insertNewObject<CalendarEvent>(CalendarEventEntity);
        event->setupAfterInsert();
        event->setupAppearanceAfterInsert();
        document().calendar()->addEventsObject(event);
        event->setStartDate(Dentist);
        event->setTitle(QStringLiteral("Dentist"));
        settle();
        document().undoManager()->removeAllActions();
        withEvent = pageOnScreen();
    }
    ~DeletedEventTest() override
    {
        delete window;
        EventLoopTurn::finish();
    }

    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            EventLoopTurn::finish();
            QApplication::processEvents();
        }
    }

    CalendarDocument &document() { return window->document(); }
    CalendarView &page() { return window->scrollView()->calendarView(); }

    // Where the grid draws the event, in the page view's pixels; empty when
    // it draws none.
    QRect drawnEvent()
    {
        for (const GridEventShape &shape : grid->dayShapes().dayForDate(Dentist)->eventShapes)
            if (shape.event == event) {
                const QRectF bounds = shape.shape.bounds();
                const QPointF topLeft = page().viewPoint(grid->convertPointToLayout(GridPoint(bounds.topLeft()))).value;
                const QPointF bottomRight =
                    page().viewPoint(grid->convertPointToLayout(GridPoint(bounds.bottomRight()))).value;
                return QRectF(topLeft, bottomRight).toAlignedRect().adjusted(2, 2, -2, -2);
            }
        return {};
    }

    // The page view as the screen shows it.
    QImage pageOnScreen()
    {
        settle();
        const QImage screen = page().screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return screen.copy(QRect(page().mapTo(window, QPoint(0, 0)), page().size()));
    }

    // How many pixels of `area` differ visibly between two pictures of the page.
    static int differingPixels(const QImage &a, const QImage &b, const QRect &area)
    {
        const auto near = [](QRgb x, QRgb y) {
            return std::abs(qRed(x) - qRed(y)) <= 8 && std::abs(qGreen(x) - qGreen(y)) <= 8
                && std::abs(qBlue(x) - qBlue(y)) <= 8;
        };
        int differing = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                differing += !near(a.pixel(x, y), b.pixel(x, y));
        return differing;
    }

    // The event's area shows what it showed before the event was made.
    void expectGoneFromThePage(const QRect &eventArea, const char *how)
    {
        const QImage shown = pageOnScreen();
        keepRendering(shown, QStringLiteral("event_deleted_%1").arg(QLatin1String(how)));
        const int pixels = eventArea.width() * eventArea.height();
        EXPECT_LT(differingPixels(shown, withoutEvent, eventArea), pixels / 50) << "the page still shows the event";
    }

    ScopedUserSetting shownTypes{EventListShownTypes};
    QuietWindowHost host;
    ScriptedPrompter prompter;
    ScopedPrompter scripted{prompter};
    QPointer<CalendarWindow> window;
    CalendarEvent *event = nullptr;
    CellGrid *grid = nullptr;
    QImage withoutEvent;
    QImage withEvent;
};

} // namespace

// An event deleted leaves the page at once, not when the page is next
// changed: clicked in the grid and deleted with the Delete key, or deleted
// from its row of the list.
TEST_F(DeletedEventTest, AnEventDeletedInTheGridOrTheListLeavesThePageAtOnce)
{
    ASSERT_NE(grid, nullptr);
    const QRect area = drawnEvent();
    ASSERT_FALSE(area.isEmpty()) << "the grid shows the event";
    ASSERT_GT(differingPixels(withEvent, withoutEvent, area), area.width() * area.height() / 4) << "the page shows it";

    // In the grid: a click on the event, then Delete.
    const QPoint centre = area.center();
    page().setFocus();
    QTest::mouseClick(&page(), Qt::LeftButton, {}, centre);
    settle();
    ASSERT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{event}) << "the click selects the event";
    QTest::keyClick(&page(), Qt::Key_Delete);
    expectGoneFromThePage(area, "in_the_grid");
    EXPECT_TRUE(drawnEvent().isEmpty());

    // From the list, after undo brings it back.
    document().undoManager()->undo();
    settle();
    const QList<ManagedObject *> events = document().calendar()->internal_calendarEvents();
    ASSERT_EQ(events.size(), 1);
    event = static_cast<CalendarEvent *>(events.first());
    ASSERT_EQ(drawnEvent(), area);
    document().setSelectedEvents({event});
    EventTableView &table = *window->eventList().table();
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_Delete);
    expectGoneFromThePage(area, "from_the_list");
}
