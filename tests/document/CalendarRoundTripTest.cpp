/*
 * Fills a calendar for January to March 2008 with single, all-day, multi-day, overnight and
 * repeating events, writes it to a file, loads that file into a second document and compares the
 * two day by day. The comparison works on text: dayText() turns the events of a day into lines,
 * which are kept before saving and checked against the loaded calendar. Edits of a repeating event
 * can raise a question, so the scripted prompter has to hold the answer before the edit is made.
 * At the end the loaded series is edited to show that it still works.
 */
#include "document/CalendarDocument.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DetachedEvent.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a day cell shows, in order, with enough of each event to tell a
// detached occurrence from the one it replaced.
std::string dayText(const DayEvents &day)
{
    QStringList lines;
    // All-day events come before timed ones, in the order the calendar gives them, so a changed
    // order makes the texts differ as well. The object URI in the line means that identity, not
    // just the look, has to outlive saving.
    for (const QList<Event *> *events : {&day.allDayEvents, &day.timedEvents}) {
        for (const Event *event : *events)
            lines.append(QStringLiteral("%1 [%2] %3-%4 %5")
                             .arg(event->title())
                             .arg(event->type())
                             .arg(event->startDateAndTime().descriptionNoTimeZone(),
                                  event->endDateAndTime().descriptionNoTimeZone(), event->objectURI()));
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

// A calendar of the first quarter of 2008 filled in as a user would: new
// events set up and then edited, repeats set in the inspector, one occurrence
// changed alone and one taken out of its series.
class CalendarRoundTripTest : public ::testing::Test
{
protected:
    CalendarRoundTripTest()
    {
        // The clock is held at 10 January 2008 just while the calendar is made; the range is then
        // set by hand. The test gives its dates in full and does not depend on the present day.
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        calendar = document.makeNewCalendar();
        calendar->setStartDate(CalendarDate(2008, 1, 1));
        calendar->setEndDate(CalendarDate(2008, 3, 31));
        EventLoopTurn::finish();
    }
    // Lets pending work run while the document still exists, since members are destroyed after
    // this body.
    ~CalendarRoundTripTest() override { EventLoopTurn::finish(); }

    CalendarEvent *newEvent(const QString &title, const CalendarDate &start, const CalendarDate &end, bool allDay)
    {
        auto *event = document.managedObjectContext()->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->setupAfterInsert();
        event->setupAppearanceAfterInsert();
        calendar->addEventsObject(event);
        event->setAllDay(allDay);
        event->setStartDateAndTime(start);
        event->setEndDateAndTime(end);
        event->setTitle(title);
        EventLoopTurn::finish();
        return event;
    }

    static RecurringEvent *occurrenceOn(const CalendarEvent *master, const CalendarDate &day)
    {
        // The answer is null for a day without an occurrence, and callers use it directly, so they
        // must ask for a day the series has. startDate() carries no time: a 19:00 occurrence is
        // found by its bare date.
        for (RecurringEvent *occurrence : master->ovRecurringEvents())
            if (occurrence->startDate() == day)
                return occurrence;
        return nullptr;
    }

    template<class Body>
    static void forEveryDay(Body body)
    {
        for (CalendarDate day(2008, 1, 1); day <= CalendarDate(2008, 3, 31); day = day.dateByAddingOneDay())
            body(day);
    }

    // Members are built in this order and destroyed in reverse, so the prompter is in place before
    // the document is made and is removed after it.
    ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    QTemporaryDir folder;
    CalendarDocument document;
    Calendar *calendar = nullptr;
};

TEST_F(CalendarRoundTripTest, ReopenedCalendarShowsTheSameEventsOnEveryDay)
{
    newEvent(QStringLiteral("Dentist"), CalendarDate(2008, 2, 5, 9, 0), CalendarDate(2008, 2, 5, 10, 0), false);
    newEvent(QStringLiteral("Holiday"), CalendarDate(2008, 3, 17), CalendarDate(2008, 3, 17), true);
    newEvent(QStringLiteral("Trip"), CalendarDate(2008, 2, 27), CalendarDate(2008, 3, 2), true);
    newEvent(QStringLiteral("Night shift"), CalendarDate(2008, 1, 15, 22, 0), CalendarDate(2008, 1, 16, 6, 0), false);

    CalendarEvent *choir =
        newEvent(QStringLiteral("Choir"), CalendarDate(2008, 1, 2, 19, 0), CalendarDate(2008, 1, 2, 21, 0), false);
    // Ten Wednesdays from 2 January, the last being 5 March. The 16th is then moved to 18:00 alone
    // and the 30th taken out.
    choir->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq},
                                           {QStringLiteral("interval"), 1},
                                           {QStringLiteral("count"), 10}});
    EventLoopTurn::finish();
    prompter.answerAlertWithButton(QStringLiteral("Only This Event"));
    occurrenceOn(choir, CalendarDate(2008, 1, 16))->setStartTime(CalendarDate(2008, 1, 16, 18, 0));
    EventLoopTurn::finish();
    // The event list shows the new detached occurrence selected.
    const QList<ManagedObject *> selected = document.selectedEvents();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(dynamic_cast<DetachedEvent *>(selected[0])->startDateAndTime(), CalendarDate(2008, 1, 16, 18, 0));
    choir->makeExceptonDateFromEvent(occurrenceOn(choir, CalendarDate(2008, 1, 30)));
    EventLoopTurn::finish();

    CalendarEvent *course = newEvent(QStringLiteral("Course"), CalendarDate(2008, 3, 3), CalendarDate(2008, 3, 3), true);
    course->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), DailyFreq},
                                            {QStringLiteral("until"), QVariant::fromValue(CalendarDate(2008, 3, 7))}});
    course->recurrence()->addExceptionDate(CalendarDate(2008, 3, 5));
    // The exception went straight to the recurrence, so the occurrences are generated again here;
    // 3, 4, 6 and 7 March remain.
    course->generateRecurringEventsAndCatalog();
    EventLoopTurn::finish();

    std::map<int, std::string> shown;
    forEveryDay([&](const CalendarDate &day) { shown[day.dayNumber()] = dayText(calendar->eventsForDate(day)); });
    // A few days checked by hand, so that the comparison below compares something.
    EXPECT_NE(shown[CalendarDate(2008, 1, 16).dayNumber()].find("Choir [3] 200801161800"), std::string::npos);
    EXPECT_EQ(shown[CalendarDate(2008, 1, 30).dayNumber()], "");
    EXPECT_NE(shown[CalendarDate(2008, 3, 1).dayNumber()].find("Trip"), std::string::npos);
    // The choir's tenth date is also 5 March, so the day is not empty and just the course is
    // looked for.
    EXPECT_EQ(shown[CalendarDate(2008, 3, 5).dayNumber()].find("Course"), std::string::npos);
    EXPECT_NE(shown[CalendarDate(2008, 3, 6).dayNumber()].find("Course [2]"), std::string::npos);
    EXPECT_NE(shown[CalendarDate(2008, 1, 15).dayNumber()].find("Night shift"), std::string::npos);

    const QString path = folder.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(document.managedObjectContext()->save(path, &error)) << error.toStdString();

    CalendarDocument reopened;
    ASSERT_TRUE(reopened.managedObjectContext()->load(path, &error)) << error.toStdString();
    Calendar *again = reopened.calendar();
    ASSERT_NE(again, nullptr);
    forEveryDay([&](const CalendarDate &day) {
        SCOPED_TRACE(day.descriptionDateOnly().toStdString());
        EXPECT_EQ(dayText(again->eventsForDate(day)), shown[day.dayNumber()]);
    });

    // The reopened series is live: a change of its title asks again.
    auto *choirAgain = dynamic_cast<CalendarEvent *>(reopened.managedObjectContext()->objectWithURI(choir->objectURI()));
    ASSERT_NE(choirAgain, nullptr);
    prompter.answerAlertWithButton(QStringLiteral("All"));
    choirAgain->setTitle(QStringLiteral("Chorus"));
    EXPECT_EQ(prompter.unansweredCount(), 0);
    for (const RecurringEvent *occurrence : choirAgain->ovRecurringEvents())
        EXPECT_EQ(occurrence->title(), QStringLiteral("Chorus"));
    ASSERT_EQ(choirAgain->internal_detachedEvents().size(), 1);
    // The detached occurrence keeps its own title although "All" was chosen; the answer covers the
    // occurrences still in the series.
    EXPECT_EQ(choirAgain->internal_detachedEvents()[0]->title(), QStringLiteral("Choir"));
}

} // namespace
