/*
 * Compares two states of one calendar window as text: as first read from a saved package, and
 * after all its events are deleted and undone. A helper flattens the list rows, the day lists and
 * the series' catalogue into one string, so a difference in content or order shows up as a string
 * mismatch. The document is built and saved first, then opened through the launched application,
 * edited by keyboard and compared.
 */
#include "ShellFixture.h"

#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventListFilter.h"
#include "editing/eventlist/EventTableView.h"
#include "editing/window/EventListWindowPart.h"
#include "model/Calendar.h"

#include <QTest>

#include <stdexcept>

namespace {

// The event list's rows in order, each day's lists of the calendar's year,
// and what the series' master catalogues on the days of its occurrences.
std::string shownBy(CalendarWindow &window, const CalendarEvent &series)
{
    // Only values go into the text, no addresses, so objects made anew by undo can equal the ones
    // they replace.
    const auto describe = [](const Event *event) {
        return QStringLiteral("%1 %2 kind %3")
            .arg(event->title(), event->startDateAndTime().descriptionNoTimeZone())
            .arg(event->type());
    };
    QStringList lines;
    // Rows are taken unsorted, so the same events in another order count as a difference.
    for (const Event *event : window.eventList().controller().arrangedObjects())
        lines << QStringLiteral("row ") + describe(event);
    Calendar &calendar = *window.document().calendar();
    for (CalendarDate day = calendar.startDate(); day <= calendar.endDate(); day = day.dateByAddingDays(1)) {
        // Kept in a named variable because the pairs below point into its two lists.
        const DayEvents events = calendar.eventsForDate(day);
        for (const auto &[list, name] : {std::pair{&events.allDayEvents, "all day"}, std::pair{&events.timedEvents, "timed"}})
            for (const Event *event : *list)
                lines << QStringLiteral("%1 %2: ").arg(day.descriptionDateOnly(), QLatin1String(name)) + describe(event);
        for (const Event *event : series.occurencesStartingOnDate(day))
            lines << QStringLiteral("%1 catalogued: ").arg(day.descriptionDateOnly()) + describe(event);
    }
    return lines.join(u'\n').toStdString();
}

} // namespace

// What a window shows of a document it has just read, built as the objects
// wake and the window opens, is what an edit that makes it all again gives:
// every event deleted from the list and brought back by undo.
TEST_F(ShellTest, AnOpenedDocumentShowsWhatAnEditThatRebuildsItAllShows)
{
    const ScopedUserSetting keptShownTypes{EventListShownTypes};
    UserSettings::standard().setInteger(EventListFilter::AllKinds, EventListShownTypes);
    {
        // This document lives only in this block: it is gone before the launch, so the window
        // shows what was read from the package.
        std::unique_ptr<CalendarDocument> document = calendarDocument(12);
        // On 4 March the 9:00 event is made before the 8:00 one and the all-day one, so creation
        // order is not time order.
        const struct
        {
            CalendarDate start;
            const char *title;
            bool allDay;
        } events[] = {
            {CalendarDate(2008, 3, 4, 9, 0), "Dentist", false},  {CalendarDate(2008, 3, 4, 8, 0), "Lunch 10", false},
            {CalendarDate(2008, 3, 4), "Holiday", true},         {CalendarDate(2008, 1, 2), "lunch 9", true},
            {CalendarDate(2008, 6, 30, 23, 0), "Late", false},   {CalendarDate(2008, 2, 29), "Leap", true},
        };
        for (const auto &event : events) {
            CalendarEvent *made = document->newCalendarEventForDate(event.start, QString::fromLatin1(event.title),
                                                                    MoreToCome::Yes, {});
            made->setAllDay(event.allDay);
            made->setStartDateAndTime(event.start);
        }
        CalendarEvent *choir = document->newCalendarEventForDate(CalendarDate(2008, 1, 7),
                                                                 QStringLiteral("Choir"), MoreToCome::Yes, {});
        // Weekly with a count of 4 from 7 January gives the 7th, 14th, 21st and 28th.
        choir->setRecurrenceValues(QVariantMap{
            {QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("interval"), 1}, {QStringLiteral("count"), 4}});
        EventLoopTurn::finish();
        ASSERT_FALSE(DocumentPackage::saveAs(*document, packagePath(QStringLiteral("Busy"))).has_value());
    }
    launch();
    CalendarWindow *window = controller().openDocumentWithContentsOfPath(packagePath(QStringLiteral("Busy"))).window;
    ASSERT_NE(window, nullptr);
    // Qt gives a widget keyboard focus only in the active window, which the table needs before the
    // Delete key.
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    EventLoopTurn::finish();
    // Searches afresh at each call, so no reference from before the deletion is used after the
    // undo. The type check must precede the cast.
    const auto seriesIn = [](CalendarWindow &shown) -> const CalendarEvent & {
        for (const Event *event : shown.eventList().controller().arrangedObjects())
            if (event->title() == QStringLiteral("Choir") && event->type() == Event::CalendarEventType)
                return static_cast<const CalendarEvent &>(*event);
        throw std::logic_error("no series");
    };
    const std::string opened = shownBy(*window, seriesIn(*window));
    // Six single events and the series make 7 rows; its three later occurrences add 3.
    ASSERT_EQ(window->eventList().controller().rowCount(), 7 + 3) << opened;

    EventTableView &table = *window->eventList().table();
    table.setFocus();
    table.selectAll();
    // The answer has to be waiting before the key press that raises the question.
    prompter.answerAlert(AlertAnswer::First);
    QTest::keyClick(&table, Qt::Key_Delete);
    EventLoopTurn::finish();
    // Proves the list was really emptied; otherwise the last comparison could pass with nothing
    // rebuilt.
    ASSERT_EQ(window->eventList().controller().rowCount(), 0);
    // One undo must bring back the whole deletion.
    window->document().undoManager()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(shownBy(*window, seriesIn(*window)), opened);
}
