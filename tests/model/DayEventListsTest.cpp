/*
 * Exercises the per-day event lists a calendar answers from a cache: which days an event appears
 * on, how lists are sorted, which cached days a change drops, and when the events-changed
 * notification arrives. Tests insert events through the fixture, ask the calendar for days, then
 * compare titles, pointers or held-day counts. Cache checks directly follow a change, while
 * notification checks first finish the event loop turn, because posts are merged per turn.
 */
#include "EventTestFixture.h"

#include "platform/store/ManagedObject.h"

#include <QCoreApplication>
#include <QThread>

namespace {

CalendarDate day2008(int month, int dayOfMonth, int hour = 0, int minute = 0)
{
    return CalendarDate(2008, month, dayOfMonth, hour, minute);
}

// Gives each test a root calendar spanning the leap year 2008, 366 days with both ends included,
// and a running count of events-changed notifications.
class DayEventListsTest : public EventTest
{
protected:
    DayEventListsTest()
    {
        calendar = context.rootCalendar();
        calendar->setStartDate(day2008(1, 1));
        calendar->setEndDate(day2008(12, 31));
        settle();
        // Registered after settle(), so notifications already delivered for the set-up are not
        // counted. The null sender means posts from any calendar count. The lambda captures this,
        // so the registration must not outlive the fixture.
        eventsChanged = NotificationCenter::defaultCenter().addObserver(
            CalendarEventsChangedNotification, nullptr, [this](const Notification &) { ++eventsChangedCount; });
    }

    // Leaves the new event's changes pending in the current turn; tests that need them finished
    // call settle() or EventLoopTurn::finish() themselves. The order of calls matters where titles
    // tie, since ties are listed in the order of making.
    CalendarEvent *event(const QString &title, const CalendarDate &start, const CalendarDate &end, bool allDay)
    {
        CalendarEvent *made = insertEvent();
        made->setAllDay(allDay);
        made->setStartDateAndTime(start);
        made->setEndDateAndTime(end);
        made->setTitle(title);
        return made;
    }

    QStringList titles(const QList<Event *> &events) const
    {
        QStringList list;
        for (const Event *e : events)
            list.append(e->title());
        return list;
    }

    // Called for its side effect: asking for a day makes the cache hold it, so the lists
    // themselves are thrown away.
    void askEveryDayOfTheRange()
    {
        for (CalendarDate date = calendar->startDate(); date <= calendar->endDate(); date = date.dateByAddingOneDay())
            calendar->eventsForDate(date);
    }

    Calendar *calendar = nullptr;
    NotificationObserver eventsChanged;
    int eventsChangedCount = 0;
};

// The holiday crosses a month end and must appear on four days, 30 March to 2 April, and on
// neither neighbour. The party runs from 22:00 to 02:00 and is listed on 30 March only.
TEST_F(DayEventListsTest, AllDayEventsCoverEveryDayAndTimedEventsOnlyTheirFirst)
{
    CalendarEvent *holiday = event(QStringLiteral("Holiday"), day2008(3, 30), day2008(4, 2), true);
    CalendarEvent *party = event(QStringLiteral("Party"), day2008(3, 30, 22), day2008(3, 31, 2), false);
    CalendarEvent *later = event(QStringLiteral("Next year"), CalendarDate(2010, 5, 5, 9, 0), CalendarDate(2010, 5, 5, 10, 0), false);

    for (const CalendarDate &date : {day2008(3, 30), day2008(3, 31), day2008(4, 1), day2008(4, 2)})
        EXPECT_EQ(calendar->eventsForDate(date).allDayEvents, QList<Event *>{holiday}) << date.descriptionDateOnly().toStdString();
    EXPECT_EQ(calendar->eventsForDate(day2008(3, 30)).timedEvents, QList<Event *>{party});
    EXPECT_TRUE(calendar->eventsForDate(day2008(3, 31)).timedEvents.isEmpty());
    EXPECT_TRUE(calendar->eventsForDate(day2008(3, 29)).isEmpty());
    EXPECT_TRUE(calendar->eventsForDate(day2008(4, 3)).isEmpty());
    // Outside the calendar's range the day is still answered.
    EXPECT_EQ(calendar->eventsForDate(CalendarDate(2010, 5, 5)).timedEvents, QList<Event *>{later});
    // A default-constructed date gets an empty answer.
    EXPECT_TRUE(calendar->eventsForDate(CalendarDate()).isEmpty());
}

// "banquet" starts before "Anniversary" yet follows it, so the start plays no part in all-day
// lists. By raw character codes "Ölfest" would precede "öffnung"; with case ignored the first
// letters tie and f comes before l. Among timed events "zumba" leads because it starts at 8, while
// "Brunch" and "lunch" share 12:00 and fall back to the title, although "lunch" was made first and
// ends earlier.
TEST_F(DayEventListsTest, AllDayListsSortByTitleAndTimedListsByStartThenTitleIgnoringCase)
{
    event(QStringLiteral("banquet"), day2008(6, 1), day2008(6, 3), true);
    event(QStringLiteral("Anniversary"), day2008(6, 3), day2008(6, 3), true);
    event(QStringLiteral("Carnival"), day2008(5, 20), day2008(6, 10), true);
    event(QStringLiteral("Ölfest"), day2008(6, 3), day2008(6, 3), true);
    event(QStringLiteral("öffnung"), day2008(6, 3), day2008(6, 3), true);
    event(QStringLiteral("zumba"), day2008(6, 3, 8), day2008(6, 3, 9), false);
    event(QStringLiteral("lunch"), day2008(6, 3, 12), day2008(6, 3, 13), false);
    event(QStringLiteral("Brunch"), day2008(6, 3, 12), day2008(6, 3, 14), false);

    const DayEvents events = calendar->eventsForDate(day2008(6, 3));
    EXPECT_EQ(titles(events.allDayEvents), (QStringList{"Anniversary", "banquet", "Carnival", "öffnung", "Ölfest"}));
    EXPECT_EQ(titles(events.timedEvents), (QStringList{"zumba", "Brunch", "lunch"}));
}

// Titles that agree for a while and then differ in case, in letters beyond
// ASCII, in characters outside the basic plane, or end early; short ones
// that differ within their first characters, some folding onto others.
TEST_F(DayEventListsTest, DayListsOrderTitlesAsAComparisonIgnoringCaseDoes)
{
    // U+212A, the Kelvin sign, folds to a plain k. "_" and "[" lie between the upper and lower
    // case ASCII letters, so their place shows which way case is folded: before the letters when
    // folding to lower case, after them when folding to upper. The null title compares equal to an
    // empty one.
    const QStringList made{
        QStringLiteral("Meeting with Bob"), QStringLiteral("meeting with alice"), QStringLiteral("Meeting"),
        QStringLiteral("MEETING WITH BOB"), QStringLiteral("Meeting with \u212Aarl"), QStringLiteral("Meeting with kurt"),
        QStringLiteral("Meeting with Ölaf"), QStringLiteral("Meeting with ölaf"), QStringLiteral("Meeting with Zoe"),
        QStringLiteral("Meeting with \U0001D400"), QStringLiteral("Meeting with \U0001D401"),
        QStringLiteral("Meeting with \U00010428"), QStringLiteral("Meeting with \U00010400"), QStringLiteral("Meeting with_"),
        QStringLiteral("Meeting with ["), QStringLiteral("meeting"), QString(), QStringLiteral("MEET"), QStringLiteral("mee"),
        QStringLiteral("Me"), QStringLiteral("zoo"), QStringLiteral("Zoo"), QStringLiteral("_x"), QStringLiteral("[x"),
        QStringLiteral("\u212Aarl"), QStringLiteral("kurt"), QStringLiteral("Karl"), QStringLiteral("\u00d6l")};
    for (const QString &title : made) {
        // Both events of a title share their day and hours with all the others of their kind,
        // which leaves the title as the sole sort key.
        event(title, day2008(9, 9), day2008(9, 9), true);
        event(title, day2008(9, 9, 10), day2008(9, 9, 11), false);
    }
    QStringList expected = made;
    // The sort must be stable: "Meeting" and "meeting" compare equal, and an unstable sort could
    // swap them and make the expected order arbitrary.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const DayEvents events = calendar->eventsForDate(day2008(9, 9));
    EXPECT_EQ(titles(events.allDayEvents), expected);
    EXPECT_EQ(titles(events.timedEvents), expected);
}

// Ties keep the order the events were made in, on every day an event covers.
TEST_F(DayEventListsTest, EventsThatSortAlikeKeepTheirOrderOnEveryDay)
{
    // On 2 June the three meetings start on the 1st, 2nd and 1st, yet stay in the order they were
    // made, so an earlier start does not break a tie. "Call" and "call" likewise differ only in
    // case and end time.
    event(QStringLiteral("Meeting"), day2008(6, 1), day2008(6, 3), true);
    event(QStringLiteral("apéritif"), day2008(6, 2), day2008(6, 2), true);
    event(QStringLiteral("meeting"), day2008(6, 2), day2008(6, 3), true);
    event(QStringLiteral("MEETING"), day2008(6, 1), day2008(6, 2), true);
    event(QStringLiteral("Call"), day2008(6, 2, 9), day2008(6, 2, 10), false);
    event(QStringLiteral("call"), day2008(6, 2, 9), day2008(6, 2, 11), false);

    EXPECT_EQ(titles(calendar->eventsForDate(day2008(6, 1)).allDayEvents), (QStringList{"Meeting", "MEETING"}));
    const DayEvents second = calendar->eventsForDate(day2008(6, 2));
    EXPECT_EQ(titles(second.allDayEvents), (QStringList{"apéritif", "Meeting", "meeting", "MEETING"}));
    EXPECT_EQ(titles(second.timedEvents), (QStringList{"Call", "call"}));
    EXPECT_EQ(titles(calendar->eventsForDate(day2008(6, 3)).allDayEvents), (QStringList{"Meeting", "meeting"}));
}

TEST_F(DayEventListsTest, HeldListsStayWithinTheirBoundAndAnswerAsAnUnboundedCacheDoes)
{
    // Three events on every day of spring, and a day with more than the bound.
    event(QStringLiteral("Spring"), day2008(3, 1), day2008(5, 31), true);
    event(QStringLiteral("Lent"), day2008(3, 1), day2008(5, 31), true);
    // One timed event per day, from eight to nine, with the hours given in seconds. Together with
    // the two long events this puts 3 events on each of 92 days, 276 in all against a bound of 20.
    for (CalendarDate date = day2008(3, 1); date <= day2008(5, 31); date = date.dateByAddingOneDay())
        event(QStringLiteral("Walk"), CalendarDate::fromDayNumber(date.dayNumber(), 8 * 3600),
              CalendarDate::fromDayNumber(date.dayNumber(), 9 * 3600), false);
    for (int i = 0; i < 20; ++i)
        event(QStringLiteral("Fair %1").arg(i), day2008(4, 4), day2008(4, 4), true);
    constexpr qsizetype bound = 20;
    // A second cache over the same calendar, separate from the calendar's own, which serves as the
    // reference in the loop below.
    CalendarDayEventCache bounded(*calendar, bound);

    for (CalendarDate date = calendar->startDate(); date <= calendar->endDate(); date = date.dateByAddingOneDay()) {
        ASSERT_EQ(bounded.eventsForDate(date), calendar->eventsForDate(date)) << qPrintable(date.descriptionDateOnly());
        const bool overTheBound = date == day2008(4, 4);
        // 4 April has 20 fairs, two long events and one walk, 23 in all. A day larger than the
        // bound may still be held, but then nothing else fits beside it.
        ASSERT_LE(bounded.heldEventCount(), overTheBound ? 23 : bound) << qPrintable(date.descriptionDateOnly());
        // A day asked again and again stays while the others come and go.
        if (date > day2008(3, 1) && !overTheBound) {
            ASSERT_TRUE(bounded.holdsDate(day2008(3, 1))) << qPrintable(date.descriptionDateOnly());
        }
        // Asked after the checks, so each round tests whether 1 March survived the newly asked
        // day. On 4 April it may be pushed out; this call brings it back in time for the check on
        // 5 April.
        bounded.eventsForDate(day2008(3, 1));
    }
    // 20 fairs plus the two long events; the walk is in the timed list.
    EXPECT_EQ(bounded.eventsForDate(day2008(4, 4)).allDayEvents.size(), 22);
    EXPECT_LT(bounded.heldDayCount(), calendar->dayEventCache().heldDayCount());
}

// The cache checks come before the turn is finished, so days must be dropped as soon as a setter
// runs, not when the notification goes out.
TEST_F(DayEventListsTest, ADateChangeForgetsExactlyTheDaysTheEventLeftAndEntered)
{
    CalendarEvent *moved = event(QStringLiteral("Moved"), day2008(5, 5, 10), day2008(5, 5, 11), false);
    event(QStringLiteral("Stays"), day2008(5, 6), day2008(5, 8), true);
    askEveryDayOfTheRange();
    settle();
    // Reset after settle(), so that notifications from making the events do not add to the one
    // expected from the move.
    eventsChangedCount = 0;
    const qsizetype held = calendar->dayEventCache().heldDayCount();
    ASSERT_TRUE(calendar->dayEventCache().holdsDate(day2008(5, 5)));

    moved->setStartDate(day2008(5, 9));
    EXPECT_FALSE(calendar->dayEventCache().holdsDate(day2008(5, 5)));
    EXPECT_FALSE(calendar->dayEventCache().holdsDate(day2008(5, 9)));
    // Two fewer means that only 5 and 9 May went; the days of the untouched event stay held.
    // Asking for both again brings the count back to its old value.
    EXPECT_EQ(calendar->dayEventCache().heldDayCount(), held - 2);
    EXPECT_TRUE(calendar->eventsForDate(day2008(5, 5)).isEmpty());
    EXPECT_EQ(calendar->eventsForDate(day2008(5, 9)).timedEvents, QList<Event *>{moved});
    EXPECT_EQ(calendar->dayEventCache().heldDayCount(), held);
    EventLoopTurn::finish();
    EXPECT_EQ(eventsChangedCount, 1);

    // A renamed event may take another place in its days.
    moved->setTitle(QStringLiteral("Renamed"));
    EXPECT_FALSE(calendar->dayEventCache().holdsDate(day2008(5, 9)));
    EXPECT_EQ(calendar->dayEventCache().heldDayCount(), held - 1);
}

// When a change cannot be tied to particular days, the whole cache is emptied at once, without
// waiting for the turn to end.
TEST_F(DayEventListsTest, ChangesTheDaysCannotTellDropEveryDay)
{
    CalendarEvent *kept = event(QStringLiteral("Kept"), day2008(2, 2), day2008(2, 2), true);
    askEveryDayOfTheRange();
    ASSERT_GT(calendar->dayEventCache().heldDayCount(), 0);

    // A store object that is no event.
    NotificationCenter::defaultCenter().post(EventDateChangedNotification,
                                             static_cast<const ManagedObject *>(calendar));
    EXPECT_EQ(calendar->dayEventCache().heldDayCount(), 0);

    // The cache was just emptied, so it has to be filled again for the next check to mean
    // anything.
    askEveryDayOfTheRange();
    // Anything else, such as an event of another document, is none of this calendar's business.
    const int stranger = 0;
    NotificationCenter::defaultCenter().post(EventDateChangedNotification, &stranger);
    EXPECT_GT(calendar->dayEventCache().heldDayCount(), 0);

    context.deleteObject(kept);
    EXPECT_EQ(calendar->dayEventCache().heldDayCount(), 0);
    EXPECT_TRUE(calendar->eventsForDate(day2008(2, 2)).isEmpty());
}

// Five events added in one turn lead to a single notification.
TEST_F(DayEventListsTest, EventsChangedIsPostedOncePerTurnUnlessSuppressedAndFromAnyThread)
{
    for (int i = 0; i < 5; ++i)
        calendar->addEventsObject(event(QStringLiteral("E%1").arg(i), day2008(7, 1 + i), day2008(7, 1 + i), true));
    EventLoopTurn::finish();
    EXPECT_EQ(eventsChangedCount, 1);

    calendar->supressEventsChangedNotifications();
    calendar->unsupressEventsChangedNotifications();
    // The suppression count goes 1, 0, 0, 1 over these four calls. Were it to reach -1 here, the
    // next call would only bring it back to 0 and the post below would get through.
    calendar->unsupressEventsChangedNotifications(); // never below zero
    calendar->supressEventsChangedNotifications();
    calendar->postCalendarEventsChangedNotification();
    EventLoopTurn::finish();
    EXPECT_EQ(eventsChangedCount, 1);
    calendar->unsupressEventsChangedNotifications();

    QThread *worker = QThread::create([this] {
        calendar->postCalendarEventsChangedNotification();
        calendar->postCalendarEventsChangedNotification();
    });
    worker->start();
    // The thread must have ended before it is deleted, and both posts must have been made before
    // this thread looks for them.
    worker->wait();
    delete worker;
    // Runs what the worker queued for this thread, before the turn is finished. The two posts then
    // add just one to the count.
    QCoreApplication::processEvents();
    EventLoopTurn::finish();
    EXPECT_EQ(eventsChangedCount, 2);
}

// Posts are merged per sender, not across senders: four posts alternating between two calendars
// arrive as two, in the order each calendar first asked, whichever of the two post methods was
// used.
TEST_F(DayEventListsTest, EventsChangedOfTwoDocumentsInOneTurnReachBoth)
{
    OVManagedObjectContext otherDocument;
    auto *otherCalendar = otherDocument.insertNewObject<Calendar>(QStringLiteral("Calendar"));
    // Finishes the turn of the insertion before observing, so its notifications do not end up in
    // the list.
    EventLoopTurn::finish();
    std::vector<const void *> senders;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        CalendarEventsChangedNotification, nullptr, [&](const Notification &n) { senders.push_back(n.sender()); });

    calendar->postCalendarEventsChangedNotification();
    otherCalendar->postCalendarEventsChangedNotificationOnMainThread();
    calendar->postCalendarEventsChangedNotificationOnMainThread();
    otherCalendar->postCalendarEventsChangedNotification();
    EventLoopTurn::finish();
    EXPECT_EQ(senders, (std::vector<const void *>{calendar, otherCalendar}));
}

// Asking for a day in the middle of a turn must not lose the undo of an edit still pending there.
TEST_F(DayEventListsTest, AskingForADayKeepsTheUndoOfChangesPendingInTheTurn)
{
    CalendarEvent *added = event(QStringLiteral("Added"), day2008(8, 8), day2008(8, 8), true);
    settle();
    // settle() has already closed the turn of the insertion, so this edit is what undo() should
    // take back. The expected "Added" was only ever set as the title; the searchable title
    // followed from it.
    added->setSearchableTitle(QStringLiteral("changed behind the setters"));
    calendar->eventsForDate(day2008(8, 8));
    EventLoopTurn::finish();
    ASSERT_TRUE(undoManager.canUndo());
    undoManager.undo();
    EXPECT_EQ(added->searchableTitle(), QStringLiteral("Added"));
}

} // namespace
