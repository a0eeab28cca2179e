/*
 * Checks the rules that tie an event's start, end, whole days, notifications and undo steps
 * together, and the conversion of dates kept in an older form. The tests use a live event on 5
 * March 2008 from 10:00 to 11:30, change it through setters, undo or dictionaries, and compare
 * both ends. The fixture's list of posted notifications gathers across calls, so it is cleared
 * before a change whose notifications are counted. An event behaves differently while being
 * created or read than once it is live, and both sides are covered.
 */
#include "EventTestFixture.h"

#include "model/UndoActionNames.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/ScopedKeyModifiers.h"
#include "platform/settings/UserSettings.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/values/Clock.h"
#include "support/ScopedUserSetting.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// The dates share one month and have no seconds, so expected values differ just in day, hour and
// minute.
CalendarDate at(int day, int hour, int minute)
{
    return CalendarDate(2008, 3, day, hour, minute);
}

// A key that is missing from the notification gives a default date, not an error.
CalendarDate userInfoDate(const Notification &notification, const QString &key)
{
    return notification.userInfo().value(key).value<CalendarDate>();
}

TEST_F(EventTest, DayAndTimeSettersOfALiveEventKeepOrClampTheDuration)
{
    struct Case
    {
        const char *name;
        void (Event::*setter)(const CalendarDate &);
        CalendarDate argument;
        CalendarDate start;
        CalendarDate end;
    };
    // The live event lasts 90 minutes, and a start setter carries that along: a start at 14:00
    // gives an end at 15:30. Day setters ignore the argument's time and time setters ignore its
    // day, so 18:45 and day 20 leave no trace. An end that would fall before the start becomes the
    // start plus one minute: 9:00 against a start of 10:00 gives 10:01.
    const Case cases[] = {
        {"new start day keeps the times", &Event::setStartDate, at(9, 18, 45), at(9, 10, 0), at(9, 11, 30)},
        {"new start time keeps the day and duration", &Event::setStartTime, at(20, 14, 0), at(5, 14, 0), at(5, 15, 30)},
        {"whole new start drags the end", &Event::setStartDateAndTime, at(7, 8, 15), at(7, 8, 15), at(7, 9, 45)},
        {"end time before the start is clamped", &Event::setEndTime, at(1, 9, 0), at(5, 10, 0), at(5, 10, 1)},
        {"end day before the start is clamped", &Event::setEndDate, at(1, 0, 0), at(5, 10, 0), at(5, 10, 1)},
        {"later end day keeps the end time", &Event::setEndDate, at(8, 3, 0), at(5, 10, 0), at(8, 11, 30)},
        {"whole end before the start is clamped", &Event::setEndDateAndTime, at(4, 12, 0), at(5, 10, 0), at(5, 10, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh event for each row, so no row builds on the dates of the one before.
        CalendarEvent *event = liveTimedEvent();
        (event->*c.setter)(c.argument);
        EXPECT_EQ(event->startDateAndTime(), c.start);
        EXPECT_EQ(event->endDateAndTime(), c.end);
        // The whole-day numbers have to follow each timed change, also when the end was dragged or
        // clamped. They are written as year, month and day, so 9 March is 20080309.
        EXPECT_EQ(event->allDayStartDateInt().toInt(), c.start.dateOnlyInt());
        EXPECT_EQ(event->allDayEndDateInt().toInt(), c.end.dateOnlyInt());
    }
}

TEST_F(EventTest, WhileBeingCreatedOrReadTheStartLeavesTheEndAndAnEarlyEndStays)
{
    auto *event = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
    // The rest depends on this state: on a live event the 9:00 end below would be clamped to
    // 10:01, and the later start would drag it along.
    ASSERT_TRUE(event->isBeingCreated());
    event->setStartDateAndTime(at(5, 10, 0));
    event->setEndDateAndTime(at(5, 9, 0));
    event->setStartDateAndTime(at(6, 10, 0));
    // The start went from the 5th to the 6th, yet the end is neither moved nor clamped, so dates
    // can be filled in whatever order they come.
    EXPECT_EQ(event->endDateAndTime(), at(5, 9, 0));

    event->minimalSetupAfterInsert();
    QVariantMap internal{{QStringLiteral("startDateAndTime"), QVariant::fromValue(at(10, 12, 0))},
                         {QStringLiteral("endDateAndTime"), QVariant::fromValue(at(10, 8, 0))}};
    event->setFromDictionaryRepresentation({{QStringLiteral("internal"), internal}});
    EXPECT_EQ(event->startDateAndTime(), at(10, 12, 0));
    // Read from a dictionary, an end four hours before the start is kept as stored. A live setter
    // would have made it 12:01.
    EXPECT_EQ(event->endDateAndTime(), at(10, 8, 0));
}

TEST_F(EventTest, DateNotificationsAreCountedAndCarryTheDayBounds)
{
    CalendarEvent *event = liveTimedEvent();
    event->setStartDate(at(9, 0, 0));
    // Stops here unless there is exactly one, since the first element is read next.
    ASSERT_EQ(posted.size(), 1u) << "the end moved along posts nothing of its own";
    const Notification &moved = posted[0];
    EXPECT_EQ(moved.sender(), static_cast<const ManagedObject *>(event));
    EXPECT_EQ(userInfoDate(moved, EventPriorStartDate), at(5, 0, 0));
    EXPECT_EQ(userInfoDate(moved, EventNewStartDate), at(9, 0, 0));
    // The bounds cover whole days: the end reaches to 23:59:59 although the event is over at
    // 11:30.
    EXPECT_EQ(userInfoDate(moved, EventPriorEndDate), CalendarDate(2008, 3, 5, 23, 59, 59));
    EXPECT_EQ(userInfoDate(moved, EventNewEndDate), CalendarDate(2008, 3, 9, 23, 59, 59));

    posted.clear();
    event->setStartDateAndTime(at(12, 10, 0));
    // Setting the whole start posts twice, unlike setting just its day: once for the dragged end
    // and once for the start.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(userInfoDate(posted[0], EventPriorStartDate), userInfoDate(posted[0], EventNewStartDate))
        << "the end's own notification comes first and keeps the start";
    EXPECT_EQ(userInfoDate(posted[0], EventNewEndDate), CalendarDate(2008, 3, 12, 23, 59, 59));
    EXPECT_EQ(userInfoDate(posted[1], EventPriorStartDate), at(9, 0, 0));
    EXPECT_EQ(userInfoDate(posted[1], EventNewStartDate), at(12, 0, 0));

    posted.clear();
    // Suppression is counted. Two calls and one release leave one open, so the end and title
    // changes post nothing.
    event->suppressEventDateChangedNotifications();
    event->suppressEventDateChangedNotifications();
    event->unsuppressEventDateChangedNotifications();
    event->setEndTime(at(1, 23, 0));
    event->setTitle(QStringLiteral("Quiet"));
    EXPECT_TRUE(posted.empty());
    event->unsuppressEventDateChangedNotifications();
    // One release more than there were suppressions. The count must not go below zero: the next
    // title change still posts, exactly once.
    event->unsuppressEventDateChangedNotifications();
    event->setTitle(QStringLiteral("Loud"));
    EXPECT_EQ(posted.size(), 1u) << "a title change resorts the day lists";
}

TEST_F(EventTest, AllDayReannouncesTheDatesWithoutChangingThem)
{
    CalendarEvent *event = liveTimedEvent();
    QStringList announced;
    std::vector<KeyObservation> observations;
    // The observations are kept in the vector so that they last until the flag is changed.
    for (const char *key : {"startDateAndTime", "startDate", "startTime", "endDateAndTime", "endDate", "endTime", "title"})
        observations.push_back(event->observeKey(QString::fromLatin1(key), [&announced](const KeyChange &change) {
            // Observers are also called before a change; counting only the calls after it gives
            // one entry for a change.
            if (!change.prior)
                announced << change.key;
        }));
    event->setAllDay(true);
    EXPECT_TRUE(event->allDay());
    EXPECT_EQ(event->startDateAndTime(), at(5, 10, 0));
    EXPECT_EQ(event->endDateAndTime(), at(5, 11, 30));
    EXPECT_EQ(posted.size(), 1u);
    // Seven calls for the seven keys watched: views that show any date or the title are told,
    // although the stored dates stay the same.
    EXPECT_EQ(announced.size(), 7);
}

TEST_F(EventTest, OwnUndoStepsOnlyWhileLive)
{
    CalendarEvent *event = liveTimedEvent();
    event->setStartTime(at(5, 14, 0));
    // The step's name can be read once the turn that made it has finished.
    EventLoopTurn::finish();
    EXPECT_EQ(undoManager.undoActionName(), localizedUndoActionName("EventStartTimeActionName"))
        << "the end moved along must not rename the step";
    undoManager.undo();
    EXPECT_EQ(event->startDateAndTime(), at(5, 10, 0));
    // The end had been dragged to 15:30 by the start, so one undo has to restore both.
    EXPECT_EQ(event->endDateAndTime(), at(5, 11, 30));
    undoManager.redo();
    EXPECT_EQ(event->startDateAndTime(), at(5, 14, 0));

    settle();
    // With this flag off the event makes no named steps of its own, but the store still records
    // the change, so undo works without a name.
    event->setUserVerifyBeforeChanges(false);
    event->setNote(QStringLiteral("kept by the store's own tracking"));
    EventLoopTurn::finish();
    EXPECT_TRUE(undoManager.undoActionName().isEmpty());
    undoManager.undo();
    EXPECT_TRUE(event->note().isEmpty());
}

TEST_F(EventTest, UndoingTheStoredStringRefreshesTheCacheAndTheDayLists)
{
    CalendarEvent *event = liveTimedEvent();
    // Makes the undo below go through the store, which puts back the stored string without calling
    // the date setter. The event has to notice that by itself.
    event->setUserVerifyBeforeChanges(false);
    event->setStartDateAndTime(at(20, 10, 0));
    EventLoopTurn::finish();
    // Drops the notifications of the move to the 20th, so that those looked at come from the undo.
    posted.clear();
    undoManager.undo();
    EXPECT_EQ(event->startDateAndTime(), at(5, 10, 0));
    ASSERT_FALSE(posted.empty());
    // Neither the number nor the order of the notifications is fixed here; it is enough that one
    // of them names the 20th as the day being left.
    bool droppedOldDay = false;
    for (const Notification &n : posted)
        droppedOldDay |= userInfoDate(n, EventPriorStartDate) == at(20, 0, 0);
    EXPECT_TRUE(droppedOldDay) << "the day the event leaves must be told too";
}

TEST_F(EventTest, AllDayDisplayIndexOrdersPlacedEventsFirstThenByTitle)
{
    const auto make = [this](int index, const QString &title) {
        CalendarEvent *event = insertEvent();
        event->setAllDayDisplayIndex(index);
        event->setTitle(title);
        return event;
    };
    // An index of -1 means not placed and sorts last, although it is the smallest number. The two
    // events at 3 are ordered by title without regard to case: a plain character comparison would
    // put Zed before alpha.
    std::vector<Event *> events{make(-1, "a"), make(5, "b"), make(0, "c"), make(2, "d"), make(3, "Zed"), make(3, "alpha")};
    std::sort(events.begin(), events.end(), [](Event *a, Event *b) { return a->compareAllDayDisplayIndex(*b) < 0; });
    QStringList order;
    for (Event *event : events)
        order << event->title();
    EXPECT_EQ(order, (QStringList{"c", "d", "alpha", "Zed", "b", "a"}));
}

TEST_F(EventTest, NewEventKindFollowsTheSettingAndTheOptionKey)
{
    const ScopedUserSetting newEventType(OVNewEventType);
    UserSettings::standard().setInteger(1, OVNewEventType);
    // Holds the present at 14:20, so the expected dates do not depend on when the test runs.
    const ScopedClock clock(at(5, 14, 20));

    auto *allDay = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
    allDay->setupAfterInsert();
    EXPECT_TRUE(allDay->allDay());
    EXPECT_EQ(allDay->startDateAndTime(), at(5, 0, 0));
    EXPECT_EQ(allDay->endDateAndTime(), at(5, 23, 59)) << "the stored end keeps whole minutes";
    EXPECT_TRUE(allDay->userVerifyBeforeChanges());
    ASSERT_NE(allDay->displayStyle(), nullptr);

    {
        // Limited to this block, so the key counts as held only while this event is made. The
        // setting still asks for all-day events, and the key turns that into a timed one of an
        // hour from now.
        ScopedKeyModifiers option(OptionKeyModifier);
        auto *timed = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        timed->setupAfterInsert();
        EXPECT_FALSE(timed->allDay());
        EXPECT_EQ(timed->startDateAndTime(), at(5, 14, 20));
        EXPECT_EQ(timed->endDateAndTime(), at(5, 15, 20));
    }
}

TEST_F(EventTest, NullDayOrTimeChangesNothing)
{
    // The setters that take one part of a date treat a null argument as nothing to do: no date
    // moves, nothing is posted and no step appears.
    for (void (Event::*setter)(const CalendarDate &) :
         {&Event::setStartDate, &Event::setStartTime, &Event::setEndDate, &Event::setEndTime}) {
        // A new event for each setter, so a change made by one cannot be hidden by the next.
        CalendarEvent *event = liveTimedEvent();
        (event->*setter)(CalendarDate());
        EventLoopTurn::finish();
        EXPECT_EQ(event->startDateAndTime(), at(5, 10, 0));
        EXPECT_EQ(event->endDateAndTime(), at(5, 11, 30));
        EXPECT_TRUE(posted.empty());
        EXPECT_FALSE(undoManager.canUndo());
    }
}

TEST_F(EventTest, EventListRefreshFollowsEveryTitleAndDateChange)
{
    CalendarEvent *event = liveTimedEvent();
    const QString refreshKey = QStringLiteral("eventListRefreshProperty");
    int told = 0;
    const KeyObservation refresh = event->observeKey(refreshKey, [&told](const KeyChange &change) {
        if (!change.prior)
            ++told;
    });
    // Makes a title change that only the store records, then resets the counter before undoing it.
    // What is counted is the telling caused by the undo, not by the setting.
    const auto undoTrackedTitle = [&] {
        event->setUserVerifyBeforeChanges(false);
        event->setTitle(QStringLiteral("Tracked"));
        EventLoopTurn::finish();
        told = 0;
        undoManager.undo();
    };
    struct Case
    {
        const char *name;
        std::function<void()> change;
        bool tells;
    };
    // The rows run in order on one event, so each has to change what the last one left. The start
    // day gives the 6th from 10:00 to 11:30, the start time 9:00 to 10:30, the whole start the 7th
    // from 8:00 to 9:30. The end then goes to the 9th at 9:30, to 23:00 and to the 10th at 12:00.
    const Case cases[] = {
        {"title", [&] { event->setTitle(QStringLiteral("Dentist")); }, true},
        {"styled title", [&] { event->setTitleAttributedString(AttributedString(QStringLiteral("Doctor"))); }, true},
        {"start day", [&] { event->setStartDate(at(6, 0, 0)); }, true},
        {"start time", [&] { event->setStartTime(at(1, 9, 0)); }, true},
        {"start", [&] { event->setStartDateAndTime(at(7, 8, 0)); }, true},
        {"end day", [&] { event->setEndDate(at(9, 0, 0)); }, true},
        {"end time", [&] { event->setEndTime(at(1, 23, 0)); }, true},
        {"end", [&] { event->setEndDateAndTime(at(10, 12, 0)); }, true},
        {"all-day", [&] { event->setAllDay(true); }, true},
        {"title restored by the store's own history", undoTrackedTitle, true},
        {"the key itself", [&] { event->setEventListRefreshProperty(QVariant()); }, true},
        {"a note is not listed", [&] { event->setNote(QStringLiteral("bring the forms")); }, false},
    };
    for (const Case &c : cases) {
        told = 0;
        c.change();
        // Being told at all is what counts, since a change that moves both ends may tell more than
        // once.
        EXPECT_EQ(told > 0, c.tells) << c.name;
    }
    // The key has no value to read, even after it was set; it serves as a signal for observers.
    EXPECT_FALSE(event->valueForKey(refreshKey).isValid());
}

TEST_F(EventTest, OldDocumentDaysMoveToTheNearerBoundary)
{
    struct Case
    {
        const char *name;
        CalendarDate legacyStart;
        int startDay;
        CalendarDate stored;
    };
    // Midnight after 13:00 is 11 hours away and midnight before it 13, so the day moves on to the
    // 6th. At noon both are equally far, and the earlier day is kept.
    const Case cases[] = {
        {"after noon is the next day", at(5, 13, 0), 20080306, at(6, 0, 0)},
        {"noon itself is the same day", at(5, 12, 0), 20080305, at(5, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarEvent *event = insertEvent();
        // Primitive values bypass the setters, which would otherwise write the newer forms along
        // with the old ones and leave nothing to convert.
        event->setPrimitiveValueForKey(QVariant::fromValue(c.legacyStart), QStringLiteral("allDayStartDate"));
        event->setPrimitiveValueForKey(QVariant::fromValue(c.legacyStart), QStringLiteral("startDateAndTime"));
        // From 12:30 it is less than 12 hours to the end of the 7th, so the end stays on that day,
        // while a start at 12:30 would move on.
        event->setPrimitiveValueForKey(QVariant::fromValue(at(7, 12, 30)), QStringLiteral("allDayEndDate"));
        EXPECT_TRUE(event->fixDateBoundaries504());
        EXPECT_EQ(event->allDayStartDateInt().toInt(), c.startDay);
        EXPECT_EQ(event->startDateAndTime(), c.stored);
        EXPECT_EQ(event->allDayEndDateInt().toInt(), 20080307) << "12 hours or less before the day's end stays";
        EXPECT_FALSE(event->fixDateBoundaries504()) << "converted once";
    }
}

TEST_F(EventTest, OldFormDatesTakeTheirStringFormsWhenTheDocumentIsReadAndNeverWhenTheyAreRead)
{
    struct Case
    {
        const char *name;
        CalendarDate oldStart;
        CalendarDate oldEnd;
        CalendarDate oldStartDay; // null when the document kept none
        CalendarDate oldEndDay;
        QString startString; // a string form the event has already
        CalendarDate start;
        CalendarDate end;
    };
    // The last row has both forms and they disagree: the old start says the 5th at 10:00, the
    // string the 6th at 9:00, and the string wins. Its end has no string and is still taken from
    // the old date.
    const Case cases[] = {
        {"timed, without old whole days", at(5, 10, 0), at(5, 11, 30), {}, {}, {}, at(5, 10, 0), at(5, 11, 30)},
        {"old whole days on their boundaries", at(5, 0, 0), at(5, 23, 59), at(5, 0, 0),
         CalendarDate(2008, 3, 5, 23, 59, 59), {}, at(5, 0, 0), at(5, 23, 59)},
        {"a string form already there stands", at(5, 10, 0), at(6, 11, 0), {}, {}, QStringLiteral("200803060900"),
         at(6, 9, 0), at(6, 11, 0)},
    };
    // Fetched events are matched to their rows by note, because neither their order nor their
    // pointers can be relied on after loading.
    const auto caseOf = [&cases](const Event &event) -> const Case * {
        for (const Case &c : cases)
            if (event.note() == QLatin1String(c.name))
                return &c;
        return nullptr;
    };
    // Fetches anew at each call, since loading replaces the objects that an earlier list pointed
    // to.
    const auto events = [this] {
        FetchRequest request;
        request.entityName = QStringLiteral("CalendarEvent");
        return context.executeFetchRequest(request);
    };
    for (const Case &c : cases) {
        CalendarEvent *event = insertEvent();
        event->setNote(QString::fromLatin1(c.name));
        event->setPrimitiveValueForKey(QVariant::fromValue(c.oldStart), QStringLiteral("startDateAndTime"));
        event->setPrimitiveValueForKey(QVariant::fromValue(c.oldEnd), QStringLiteral("endDateAndTime"));
        event->setPrimitiveValueForKey(QVariant::fromValue(c.oldStartDay), QStringLiteral("allDayStartDate"));
        event->setPrimitiveValueForKey(QVariant::fromValue(c.oldEndDay), QStringLiteral("allDayEndDate"));
        event->setPrimitiveValueForKey(c.startString, QStringLiteral("startDateAndTimeString"));
    }
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("calendar.xml"));
    QString error;
    // Reading the dates, as drawing a page does, leaves the document as it was:
    // no change to save, no step to undo, nothing told.
    const auto expectReadingChangesNothing = [&] {
        // Saving first gives a state without changes, so a change found below was caused by the
        // reading. The assertion leaves only this function, and the test itself goes on.
        ASSERT_TRUE(context.save(path, &error)) << qPrintable(error);
        settle();
        int told = 0;
        std::vector<KeyObservation> observations;
        for (ManagedObject *object : events())
            observations.push_back(object->observeKeys(
                {QStringLiteral("startDateAndTimeString"), QStringLiteral("endDateAndTimeString"),
                 QStringLiteral("eventListRefreshProperty")},
                std::make_shared<const KeyObserverList::Callback>([&told](const KeyChange &) { ++told; })));
        for (ManagedObject *object : events()) {
            const auto *event = static_cast<const Event *>(object);
            (void)event->startDateAndTime();
            (void)event->endDate();
        }
        // Lets work put off to the end of the turn happen before the checks, or a late write would
        // go unseen.
        EventLoopTurn::finish();
        EXPECT_EQ(told, 0);
        EXPECT_TRUE(posted.empty());
        EXPECT_FALSE(context.hasChanges());
        EXPECT_FALSE(undoManager.canUndo());
    };
    const auto expectDates = [&](const char *document) {
        SCOPED_TRACE(document);
        const QList<ManagedObject *> found = events();
        // Without this check, an empty result would pass, since the loop below would have nothing
        // to compare.
        ASSERT_EQ(found.size(), qsizetype(std::size(cases)));
        for (ManagedObject *object : found) {
            auto *event = static_cast<Event *>(object);
            const Case *c = caseOf(*event);
            ASSERT_TRUE(c);
            SCOPED_TRACE(c->name);
            EXPECT_EQ(event->startDateAndTime(), c->start);
            EXPECT_EQ(event->endDateAndTime(), c->end);
            // Looks at the stored string itself, because the date accessor could give the right
            // answer from the old form with no string written.
            EXPECT_EQ(event->primitiveValueForKey(QStringLiteral("startDateAndTimeString")).toString(),
                      c->start.descriptionNoTimeZone());
            EXPECT_EQ(event->primitiveValueForKey(QStringLiteral("endDateAndTimeString")).toString(),
                      c->end.descriptionNoTimeZone());
        }
    };

    // The dates are still in their old form here, which is when reading them could be tempted to
    // convert them.
    expectReadingChangesNothing();
    {
        // As the store does when it has read a document.
        const UndoRegistrationPause pause(&context);
        for (ManagedObject *event : events())
            EXPECT_TRUE(static_cast<Event *>(event)->fixDateBoundaries504());
    }
    expectDates("made in the session");
    // Also saves the converted dates, so that the file loaded below holds the new strings.
    expectReadingChangesNothing();
    // A second conversion must leave the context unchanged; a document would otherwise count as
    // edited each time it is opened.
    for (ManagedObject *event : events())
        static_cast<Event *>(event)->fixDateBoundaries504();
    EXPECT_FALSE(context.hasChanges()) << "converted once";

    // Loads into the same context, so what is checked next comes from the file and not from the
    // converted objects of the session.
    ASSERT_TRUE(context.load(path, &error)) << qPrintable(error);
    expectDates("saved and opened again");
    expectReadingChangesNothing();
}

} // namespace
