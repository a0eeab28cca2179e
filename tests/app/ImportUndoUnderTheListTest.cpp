#include "ShellFixture.h"

#include "document/commands/ElementCreation.h"
#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventListSortOrder.h"
#include "editing/eventlist/EventTableView.h"
#include "editing/window/EventListSplit.h"
#include "editing/window/EventListWindowPart.h"
#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/RecurringEvent.h"
#include "platform/store/ManagedObjectContext.h"

#include <QFile>
#include <QHeaderView>
#include <QTest>

namespace {

// A window on a 2008 document with a month grid, its event list showing
// every kind of event, and a calendar file of weekly and daily series and
// plain events to import into it.
class ImportUnderTheListTest : public ShellTest
{
protected:
    ImportUnderTheListTest()
    {
        UserSettings::standard().setInteger(7, EventListShownTypes);
        std::unique_ptr<CalendarDocument> document = calendarDocument(12);
        document->elementCreation().addDisplayItemOfType(ElementType::MonthGrid);
        EventLoopTurn::finish();
        EXPECT_FALSE(DocumentPackage::saveAs(*document, packagePath(QStringLiteral("Grid"))).has_value());
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
        for (int i = 0; i < 12; ++i) {
            const QByteArray day = QByteArray::number(10 + i);
            const QByteArray rule = i % 3 == 0 ? QByteArray()
                                    : QByteArray(i % 3 == 1 ? "RRULE:FREQ=WEEKLY;COUNT=8\r\n" : "RRULE:FREQ=DAILY;COUNT=5\r\n");
            text += "BEGIN:VEVENT\r\nUID:e" + QByteArray::number(i) + "\r\nDTSTAMP:20080101T000000Z\r\n"
                    "DTSTART:200803" + day + "T090000\r\nDTEND:200803" + day + "T100000\r\nSUMMARY:Series " +
                    QByteArray::number(i) + "\r\n" + rule + "END:VEVENT\r\n";
        }
        text += "END:VCALENDAR\r\n";
        QFile file(calendarFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    void open()
    {
        launch({packagePath(QStringLiteral("Grid"))});
        window = controller().frontmostWindow();
        ASSERT_TRUE(window);
        window->resize(1000, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        if (!window->eventList().split().isListShowing()) {
            ASSERT_TRUE(perform(QStringLiteral("toggleEventsList:")));
        }
        ASSERT_TRUE(window->eventList().split().isListShowing());
    }

    bool perform(const QString &command)
    {
        const bool performed = window->router().perform(command);
        QApplication::processEvents();
        EventLoopTurn::finish();
        QApplication::processEvents();
        return performed;
    }

    void import()
    {
        prompter.answerOpenPanelForFiles(QStringList{calendarFile});
        ASSERT_TRUE(perform(QStringLiteral("importFromiCal:")));
    }

    CalendarEventArrayController &list() { return window->eventList().controller(); }
    EventTableView &table() { return *window->eventList().table(); }
    ManagedObjectContext &context() { return *window->document().managedObjectContext(); }

    // Clicks the row of the first listed occurrence, then adds the first
    // listed event of another kind with Ctrl.
    void selectAnOccurrenceAndAnotherEvent()
    {
        const QList<Event *> &rows = list().arrangedObjects();
        const auto occurrence = std::find_if(rows.begin(), rows.end(),
                                             [](const Event *event) { return event->type() == Event::RecurringEventType; });
        const auto other = std::find_if(rows.begin(), rows.end(),
                                        [](const Event *event) { return event->type() != Event::RecurringEventType; });
        ASSERT_NE(occurrence, rows.end());
        ASSERT_NE(other, rows.end());
        clickRow(int(occurrence - rows.begin()), {});
        clickRow(int(other - rows.begin()), Qt::ControlModifier);
        const QList<ManagedObject *> selected = window->document().selectedEvents();
        ASSERT_EQ(selected.size(), 2);
        EXPECT_TRUE(std::any_of(selected.begin(), selected.end(),
                                [](const ManagedObject *event) { return dynamic_cast<const RecurringEvent *>(event); }));
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers)
    {
        const QModelIndex index = list().index(row, CalendarEventArrayController::TitleColumn);
        table().scrollTo(index);
        QTest::mouseClick(table().viewport(), Qt::LeftButton, modifiers, table().visualRect(index).center());
        QApplication::processEvents();
        EventLoopTurn::finish();
    }

    // The rows are the calendar's live events, each once and in the list's order, the selection is
    // of live events, and the table draws every row it shows.
    void expectListFollowsTheCalendar(const char *step)
    {
        SCOPED_TRACE(step);
        QSet<const ManagedObject *> calendarEvents;
        for (const ManagedObject *event : window->document().calendar()->allEvents())
            calendarEvents.insert(event);
        QSet<const ManagedObject *> rows;
        for (const Event *event : list().arrangedObjects()) {
            ASSERT_TRUE(context().registeredObject(event)) << "a row holds an event that left the document";
            rows.insert(event);
        }
        EXPECT_EQ(rows.size(), list().arrangedObjects().size()) << "an event is listed twice";
        EXPECT_EQ(rows, calendarEvents);
        QList<Event *> sorted = list().arrangedObjects();
        EventListSortOrder(window->document().settings().eventTableSortDescriptors()).sort(sorted);
        EXPECT_EQ(sorted, list().arrangedObjects()) << "the rows are out of the list's order";
        for (const ManagedObject *event : window->document().selectedEvents())
            EXPECT_TRUE(context().registeredObject(event)) << "the selection holds an event that left the document";
        table().scrollToBottom();
        EXPECT_FALSE(table().viewport()->grab().isNull());
        table().scrollToTop();
        EXPECT_FALSE(table().viewport()->grab().isNull());
    }

    QString calendarFile = QDir(folder.path()).filePath(QStringLiteral("Series.ics"));
    ScopedUserSetting shownTypes{EventListShownTypes};
    CalendarWindow *window = nullptr;
};

} // namespace

// An import of repeating events into a document whose same import was undone,
// redone and undone again, while the event list shows, sorted by a click on a
// column, with an occurrence selected: the occurrences that come and go with
// each step reach the list, its selection and the page.
TEST_F(ImportUnderTheListTest, AnImportAfterUndoRedoAndUndoKeepsTheListOnLiveEvents)
{
    open();
    const qsizetype before = window->document().calendar()->allEvents().size();
    QHeaderView *header = table().horizontalHeader();
    const int startColumn = CalendarEventArrayController::StartDateColumn;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(startColumn) + header->sectionSize(startColumn) / 2,
                             header->height() / 2));
    EventLoopTurn::finish();
    ASSERT_TRUE(list().sortedColumn().has_value());
    EXPECT_EQ(list().sortedColumn()->column, startColumn);

    import();
    // 4 plain events, 4 weekly series of 8 days and 4 daily ones of 5.
    const qsizetype imported = window->document().calendar()->allEvents().size() - before;
    EXPECT_EQ(imported, 4 + 4 * 8 + 4 * 5);
    expectListFollowsTheCalendar("imported");
    selectAnOccurrenceAndAnotherEvent();

    ASSERT_TRUE(perform(QStringLiteral("undo:")));
    EXPECT_EQ(window->document().calendar()->allEvents().size(), before);
    expectListFollowsTheCalendar("undone");
    ASSERT_TRUE(perform(QStringLiteral("redo:")));
    EXPECT_EQ(window->document().calendar()->allEvents().size(), before + imported);
    expectListFollowsTheCalendar("redone");
    selectAnOccurrenceAndAnotherEvent();
    ASSERT_TRUE(perform(QStringLiteral("undo:")));
    EXPECT_EQ(window->document().calendar()->allEvents().size(), before);
    expectListFollowsTheCalendar("undone again");

    import();
    EXPECT_EQ(window->document().calendar()->allEvents().size(), before + imported);
    expectListFollowsTheCalendar("imported again");
    selectAnOccurrenceAndAnotherEvent();
    ASSERT_TRUE(perform(QStringLiteral("undo:")));
    expectListFollowsTheCalendar("second import undone");
    ASSERT_TRUE(perform(QStringLiteral("redo:")));
    expectListFollowsTheCalendar("second import redone");
}

// An event text file imported through the window: the list (with a row of
// the user's among the imported ones) and the days the grid asks for hold
// exactly the imported events after the import, its undo
// and its redo, and an imported event that changes later still moves its
// row, whichever of the import or the redo brought it.
TEST_F(ImportUnderTheListTest, ATextImportReachesTheListAndTheDaysAndItsEventsMoveTheirRowsWhenChanged)
{
    QByteArray text = "#ALLDAY_DATEFORMAT=yyyy-MM-dd\n";
    for (int i = 0; i < 90; ++i)
        text += "Row " + QByteArray::number(100 + i) + "\t1\t2008-04-" + QByteArray::number(10 + i % 3) +
                "\t2008-04-" + QByteArray::number(10 + i % 3) + "\n";
    const QString textFile = QDir(folder.path()).filePath(QStringLiteral("Rows.txt"));
    QFile file(textFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    open();
    list().sort(CalendarEventArrayController::TitleColumn, Qt::AscendingOrder);
    // A row of the user's own, which the imported rows come either side of.
    CalendarEvent *own = list().add();
    ASSERT_TRUE(own);
    {
        const UndoableEdit edit(*own, "EventEditTitleActionName");
        own->setTitle(QStringLiteral("Row 150a"));
    }
    EventLoopTurn::finish();
    Calendar &calendar = *window->document().calendar();
    const CalendarDate day(2008, 4, 11);
    const auto titlesOnTheDay = [&calendar, &day] {
        QStringList titles;
        for (const Event *event : calendar.eventsForDate(day).allDayEvents)
            titles << event->title();
        titles.sort();
        return titles;
    };
    QStringList importedOnTheDay;
    for (int i = 1; i < 90; i += 3)
        importedOnTheDay << QStringLiteral("Row %1").arg(100 + i);
    // Renames the last imported row's event so it sorts first, as one step
    // of its own, then undoes that.
    const auto renamedLastRowLeadsTheList = [this](const char *step) {
        SCOPED_TRACE(step);
        const QList<Event *> &rows = list().arrangedObjects();
        const auto found = std::find_if(rows.rbegin(), rows.rend(), [](const Event *event) {
            return event->title().startsWith(QLatin1String("Row "));
        });
        ASSERT_NE(found, rows.rend());
        Event *last = *found;
        {
            const UndoableEdit edit(*last, "EventEditTitleActionName");
            last->setTitle(QStringLiteral("Aardvark"));
        }
        EventLoopTurn::finish();
        EXPECT_EQ(list().eventAt(0), last);
        ASSERT_TRUE(perform(QStringLiteral("undo:")));
    };

    prompter.answerOpenPanel(textFile, 1);
    ASSERT_TRUE(perform(QStringLiteral("importEventsFromFile:")));
    expectListFollowsTheCalendar("imported");
    EXPECT_EQ(titlesOnTheDay(), importedOnTheDay);
    renamedLastRowLeadsTheList("imported");

    ASSERT_TRUE(perform(QStringLiteral("undo:")));
    expectListFollowsTheCalendar("undone");
    EXPECT_EQ(titlesOnTheDay(), QStringList());
    ASSERT_TRUE(perform(QStringLiteral("redo:")));
    expectListFollowsTheCalendar("redone");
    EXPECT_EQ(titlesOnTheDay(), importedOnTheDay);
    renamedLastRowLeadsTheList("redone");
}
