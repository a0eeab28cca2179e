#include "EventTestFixture.h"

#include "model/DetachedEvent.h"
#include "model/DisplayStyle.h"
#include "model/EventDisplayLocation.h"
#include "model/ICalendarDateFormatter.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "model/UndoActionNames.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/RuleDaysElsewhere.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

// A live weekly series in a calendar of 2008: Wednesday 2 January, 10:00 to
// 11:30, titled "Choir".
class SeriesTest : public EventTest
{
protected:
    SeriesTest()
    {
        calendar()->setEndDate(CalendarDate(2008, 12, 31));
        calendar()->setStartDate(CalendarDate(2008, 1, 1));
        master = insertEvent();
        master->setStartDateAndTime(CalendarDate(2008, 1, 2, 10, 0));
        master->setEndDateAndTime(CalendarDate(2008, 1, 2, 11, 30));
        master->setTitleAttributedString(AttributedString(QStringLiteral("Choir")));
        master->setUserVerifyBeforeChanges(true);
        settle();
    }

    Calendar *calendar() { return context.rootCalendar(); }

    static QVariantMap weekly(int interval = 1)
    {
        return {{QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("interval"), interval}};
    }

    // The start days of the generated occurrences, sorted.
    QList<CalendarDate> occurrenceDays() const
    {
        QList<CalendarDate> days;
        for (const RecurringEvent *occurrence : master->ovRecurringEvents())
            days.append(occurrence->startDate());
        std::sort(days.begin(), days.end());
        return days;
    }

    static QList<CalendarDate> everyNthDay(CalendarDate from, const CalendarDate &last, int step)
    {
        QList<CalendarDate> days;
        for (; from <= last; from = from.dateByAddingDays(step))
            days.append(from);
        return days;
    }

    CalendarEvent *master = nullptr;
};

TEST_F(SeriesTest, WeeklySeriesOverAYearMakesItsOccurrencesAndCatalogue)
{
    master->setRecurrenceValues(weekly());

    const QList<CalendarDate> expected = everyNthDay(CalendarDate(2008, 1, 9), CalendarDate(2008, 12, 31), 7);
    ASSERT_EQ(expected.size(), 52);
    EXPECT_EQ(occurrenceDays(), expected);
    for (const RecurringEvent *occurrence : master->ovRecurringEvents()) {
        EXPECT_EQ(occurrence->startTime().secondOfDay(), 10 * 3600);
        EXPECT_EQ(occurrence->duration(), 90 * 60);
        EXPECT_EQ(occurrence->title(), QStringLiteral("Choir"));
        EXPECT_EQ(occurrence->calendar(), calendar());
        EXPECT_EQ(occurrence->parentEvent(), master);
        EXPECT_EQ(occurrence->allDayStartDateInt().toInt(), occurrence->startDate().dateOnlyInt());
        EXPECT_TRUE(occurrence->userVerifyBeforeChanges());
    }
    // One notice for the series, not one per occurrence.
    EXPECT_LE(posted.size(), 1u);

    const CalendarEvent::OccurrenceCatalog catalog = master->occurencesKeyedOnDate();
    EXPECT_EQ(catalog.size(), 53) << "the occurrences' days and the master's own";
    EXPECT_EQ(catalog.value(CalendarDate(2008, 1, 2)), QList<Event *>{master});
    ASSERT_EQ(master->occurencesStartingOnDate(CalendarDate(2008, 3, 5, 15, 0)).size(), 1);
    EXPECT_EQ(master->occurencesStartingOnDate(CalendarDate(2008, 3, 5))[0]->type(), Event::RecurringEventType);
    EXPECT_TRUE(master->occurencesStartingOnDate(CalendarDate(2008, 3, 6)).isEmpty());
    EXPECT_TRUE(master->hasSubevents());

    // Undo of the rule change takes every occurrence away again.
    EventLoopTurn::finish();
    EXPECT_EQ(undoManager.undoActionName(), localizedUndoActionName("CalendarEventEditRecurrenceActionName"));
    undoManager.undo();
    EventLoopTurn::finish();
    EXPECT_TRUE(occurrenceDays().isEmpty());
    EXPECT_FALSE(master->recurrence()->recurs());
    EXPECT_EQ(master->occurencesKeyedOnDate().size(), 1);
}

// An occurrence's stored dates are what the series makes of its day, read
// from its master: they follow the master's length, and the occurrence keeps
// them as it leaves the series, for whatever still holds it that turn.
TEST_F(SeriesTest, AnOccurrenceStoresWhatItsSeriesMakesOfItsDayAndKeepsItWhenItLeaves)
{
    master->setRecurrenceValues(weekly());
    settle();
    const QList<Event *> fifth = master->occurencesStartingOnDate(CalendarDate(2008, 3, 5));
    ASSERT_EQ(fifth.size(), 1);
    auto *occurrence = static_cast<RecurringEvent *>(fifth[0]);
    const Event::Attributes &keys = Event::keys();
    EXPECT_EQ(occurrence->primitiveValueForKey(keys.startDateAndTimeString), QStringLiteral("200803051000"));
    EXPECT_EQ(occurrence->primitiveValueForKey(keys.endDateAndTimeString), QStringLiteral("200803051130"));
    EXPECT_EQ(occurrence->primitiveValueForKey(keys.allDayStartDateInt), 20080305);
    EXPECT_EQ(occurrence->primitiveValueForKey(keys.allDayEndDateInt), 20080305);
    EXPECT_EQ(occurrence->primitiveValueForKey(keys.allDay), false);

    // A longer master: every occurrence's end follows.
    ScriptedPrompter prompter;
    const ScopedPrompter answers(prompter);
    prompter.answerAlertWithButton(QStringLiteral("All"));
    master->setEndDateAndTime(CalendarDate(2008, 1, 3, 9, 0));
    settle();
    EXPECT_EQ(occurrence->primitiveValueForKey(keys.endDateAndTimeString), QStringLiteral("200803060900"));
    EXPECT_EQ(occurrence->primitiveValueForKey(keys.allDayEndDateInt), 20080306);
    EXPECT_EQ(occurrence->endDateAndTime(), CalendarDate(2008, 3, 6, 9, 0));

    const std::weak_ptr<ManagedObject> held = occurrence->weak_from_this();
    deleteEventOfTheUser(occurrence);
    ASSERT_FALSE(held.expired()) << "freed at the end of the turn";
    EXPECT_EQ(occurrence->parentEvent(), nullptr);
    EXPECT_EQ(occurrence->primitiveValueForKey(keys.startDateAndTimeString), QStringLiteral("200803051000"));
    EXPECT_EQ(occurrence->primitiveValueForKey(keys.endDateAndTimeString), QStringLiteral("200803060900"));
    EXPECT_EQ(occurrence->primitiveValueForKey(keys.allDayStartDateInt), 20080305);
    settle();
    EXPECT_TRUE(held.expired());
}

TEST_F(SeriesTest, RuleChangeRegeneratesKeepsDetachedDaysOutAndUndoRestoresTheEarlierOccurrences)
{
    master->setRecurrenceValues(weekly());
    EventLoopTurn::finish();

    // The 16 January occurrence edited alone, moved to the 17th.
    auto *detached = context.insertNewObject<DetachedEvent>(QStringLiteral("DetachedEvent"));
    detached->minimalSetupAfterInsert();
    detached->setStartDateAndTime(CalendarDate(2008, 1, 17, 10, 0));
    detached->setEndDateAndTime(CalendarDate(2008, 1, 17, 11, 30));
    master->addDetachedEventsObject(detached);
    master->recurrence()->addExceptionDate(CalendarDate(2008, 1, 16));
    // An occurrence taken out of the series leaves its day behind as an exception.
    RecurringEvent *sixth = nullptr;
    for (RecurringEvent *occurrence : master->ovRecurringEvents())
        if (occurrence->startDate() == CalendarDate(2008, 2, 13))
            sixth = occurrence;
    ASSERT_TRUE(sixth);
    master->removeRecurringEventsObject(sixth);
    context.deleteObject(sixth);
    master->generateRecurringEventsAndCatalog();
    settle();
    const QList<CalendarDate> weeklyDays = occurrenceDays();
    EXPECT_EQ(weeklyDays.size(), 50);
    EXPECT_FALSE(weeklyDays.contains(CalendarDate(2008, 1, 16)));
    EXPECT_FALSE(weeklyDays.contains(CalendarDate(2008, 2, 13)));
    EXPECT_EQ(master->occurencesStartingOnDate(CalendarDate(2008, 1, 17)), QList<Event *>{detached});

    // Every other week: 16 January and 13 February would both be due again.
    QVariantMap values = master->recurrenceValues().toMap();
    values.insert(QStringLiteral("interval"), 2);
    master->setRecurrenceValues(values);
    EventLoopTurn::finish();
    QList<CalendarDate> fortnightly = everyNthDay(CalendarDate(2008, 1, 16), CalendarDate(2008, 12, 31), 14);
    fortnightly.removeAll(CalendarDate(2008, 1, 16));
    fortnightly.removeAll(CalendarDate(2008, 2, 13));
    EXPECT_EQ(occurrenceDays(), fortnightly);
    EXPECT_EQ(master->internal_detachedEvents(), QList<Event *>{detached});
    EXPECT_EQ(master->occurencesStartingOnDate(CalendarDate(2008, 1, 17)), QList<Event *>{detached});

    undoManager.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(occurrenceDays(), weeklyDays);
    EXPECT_EQ(master->recurrence()->interval(), 1);
    const CalendarEvent::OccurrenceCatalog catalog = master->occurencesKeyedOnDate();
    EXPECT_EQ(catalog.size(), 52) << "the occurrences, the detached event and the master";
    for (const CalendarDate &day : weeklyDays)
        EXPECT_EQ(catalog.value(day).size(), 1) << qPrintable(day.descriptionDateOnly());

    undoManager.redo();
    EventLoopTurn::finish();
    EXPECT_EQ(occurrenceDays(), fortnightly);
}

TEST_F(SeriesTest, CalendarRangeChangeRegeneratesTheSeriesAndKeepsItsExceptions)
{
    master->setRecurrenceValues(weekly());
    master->recurrence()->addExceptionDate(CalendarDate(2009, 1, 7));
    settle();

    calendar()->setEndDate(CalendarDate(2009, 3, 31));
    QList<CalendarDate> expected = everyNthDay(CalendarDate(2008, 1, 9), CalendarDate(2009, 3, 31), 7);
    ASSERT_EQ(expected.removeAll(CalendarDate(2009, 1, 7)), 1);
    EXPECT_EQ(occurrenceDays(), expected);

    // Undoing the range change regenerates the series for the year again.
    EventLoopTurn::finish();
    undoManager.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(calendar()->endDate(), CalendarDate(2008, 12, 31).endOfDay());
    EXPECT_EQ(occurrenceDays(), everyNthDay(CalendarDate(2008, 1, 9), CalendarDate(2008, 12, 31), 7));
}

TEST_F(SeriesTest, CalendarRangeChangeMakesAndDeletesOnlyTheOccurrencesOfDaysItAddsOrTakesAway)
{
    master->setRecurrenceValues(weekly());
    settle();
    const auto uris = [this] {
        QHash<CalendarDate, QString> byDay;
        for (const RecurringEvent *occurrence : master->ovRecurringEvents())
            byDay.insert(occurrence->startDate(), occurrence->objectURI());
        return byDay;
    };
    const QHash<CalendarDate, QString> before = uris();

    calendar()->setEndDate(CalendarDate(2009, 3, 31));
    calendar()->setStartDate(CalendarDate(2008, 7, 1));
    EXPECT_EQ(occurrenceDays(), everyNthDay(CalendarDate(2008, 7, 2), CalendarDate(2009, 3, 25), 7));
    const QHash<CalendarDate, QString> after = uris();
    for (auto day = after.cbegin(); day != after.cend(); ++day) {
        if (day.key().yearOfCommonEra() == 2008)
            EXPECT_EQ(day.value(), before.value(day.key())) << "kept: " << qPrintable(day.key().descriptionDateOnly());
        else
            EXPECT_FALSE(before.contains(day.key()));
    }
    EXPECT_TRUE(master->occurencesStartingOnDate(CalendarDate(2008, 3, 5)).isEmpty()) << "the catalogue drops them";
    EXPECT_EQ(master->occurencesStartingOnDate(CalendarDate(2009, 3, 25)).size(), 1);

    EventLoopTurn::finish();
    undoManager.undo();
    undoManager.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(occurrenceDays(), everyNthDay(CalendarDate(2008, 1, 9), CalendarDate(2008, 12, 31), 7));
    EXPECT_EQ(master->occurencesStartingOnDate(CalendarDate(2008, 3, 5)).size(), 1);
}

// A calendar grown at its end shows the rest of a counted series whose
// periods may give no day, as python3-dateutil reads the rule: the months
// without a 31st, the years without a 29 February, the months without a
// fifth Friday, the months BYMONTH leaves out. The first ends reach past
// what the count would give were no period empty.
TEST(SeriesRangeTest, AGrownCalendarShowsTheLastOccurrencesOfCountedSeriesWithEmptyPeriods)
{
    struct Case
    {
        const char *rule;
        CalendarDate event;
        CalendarDate firstEnd;
        CalendarDate grownEnd;
    };
    const Case cases[] = {
        {"FREQ=MONTHLY;COUNT=9", CalendarDate(2027, 1, 31), CalendarDate(2027, 12, 31), CalendarDate(2028, 12, 31)},
        {"FREQ=YEARLY;COUNT=3", CalendarDate(2024, 2, 29), CalendarDate(2029, 12, 31), CalendarDate(2032, 12, 31)},
        {"FREQ=MONTHLY;COUNT=6;BYDAY=5FR", CalendarDate(2027, 1, 29), CalendarDate(2027, 12, 31),
         CalendarDate(2028, 12, 31)},
        {"FREQ=MONTHLY;COUNT=4;BYMONTH=3,9;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", CalendarDate(2027, 3, 31),
         CalendarDate(2027, 12, 31), CalendarDate(2028, 12, 31)},
    };
    QList<RuleQuery> queries;
    for (const Case &c : cases)
        queries.append({c.event, QLatin1String(c.rule), c.grownEnd, {}});
    const std::optional<QList<QList<CalendarDate>>> expected = ruleDaysElsewhere(queries);
    if (!expected)
        GTEST_SKIP() << "python3-dateutil is missing";
    for (qsizetype index = 0; index < std::ssize(cases); ++index) {
        const Case &c = cases[index];
        SCOPED_TRACE(c.rule);
        UndoManager undoManager;
        OVManagedObjectContext context;
        context.setUndoManager(&undoManager);
        auto *calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
        calendar->setEndDate(c.firstEnd);
        calendar->setStartDate(c.event.firstDayOfYear());
        auto *master = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        master->setupAfterInsertAt(c.event);
        master->recurrence()->setFromICalRepresentation(QStringLiteral("RRULE:") + QLatin1String(c.rule),
                                                        ICalendarDateFormatter());
        master->generateRecurringEventsAndCatalog();
        EventLoopTurn::finish();

        calendar->setEndDate(c.grownEnd);

        QList<CalendarDate> shown{master->startDate()};
        for (const RecurringEvent *occurrence : master->ovRecurringEvents())
            shown.append(occurrence->startDate());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected->at(index));
        EventLoopTurn::finish();
    }
}

// The occurrences are made again from their series, never undone one by one:
// they are in no undo step and no unsaved insertion; the undo of a series'
// making takes them along, its redo makes them again, and so does the undo
// of a change of what they copy.
TEST_F(SeriesTest, OccurrencesLeaveNoStepOfTheirOwnAndAreMadeAgainByUndoAndRedo)
{
    master->setRecurrenceValues(weekly());
    settle();
    const QList<CalendarDate> weeklyDays = everyNthDay(CalendarDate(2008, 1, 9), CalendarDate(2008, 12, 31), 7);
    const auto registeredOccurrences = [this] {
        const QList<ManagedObject *> objects = context.registeredObjects();
        return std::count_if(objects.cbegin(), objects.cend(),
                             [](const ManagedObject *object) { return dynamic_cast<const RecurringEvent *>(object); });
    };

    master->generateRecurringEventsAndCatalog();
    EventLoopTurn::finish();
    EXPECT_FALSE(undoManager.canUndo());
    for (const ManagedObject *inserted : context.insertedObjects())
        EXPECT_EQ(dynamic_cast<const RecurringEvent *>(inserted), nullptr);

    auto *second = insertEvent();
    second->setStartDateAndTime(CalendarDate(2008, 3, 3, 9, 0));
    second->setEndDateAndTime(CalendarDate(2008, 3, 3, 10, 0));
    second->setRecurrenceValues(weekly());
    EventLoopTurn::finish();
    const qsizetype withBoth = registeredOccurrences();
    ASSERT_EQ(withBoth, weeklyDays.size() + everyNthDay(CalendarDate(2008, 3, 10), CalendarDate(2008, 12, 31), 7).size());

    while (undoManager.canUndo())
        undoManager.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(registeredOccurrences(), weeklyDays.size()) << "the second series' occurrences went with it";
    EXPECT_EQ(occurrenceDays(), weeklyDays);
    while (undoManager.canRedo())
        undoManager.redo();
    EventLoopTurn::finish();
    EXPECT_EQ(registeredOccurrences(), withBoth);
    EXPECT_EQ(second->ovRecurringEvents().size(), withBoth - weeklyDays.size());
    EXPECT_EQ(occurrenceDays(), weeklyDays);

    // The whole series' title and time, changed and undone.
    settle();
    {
        const auto forAll = master->suppressingUserVerifyBeforeChanges();
        master->setTitleAttributedString(AttributedString(QStringLiteral("Band")));
        master->syncRecurringEventsToTitle();
    }
    EventLoopTurn::finish();
    ASSERT_EQ(master->ovRecurringEvents().first()->title(), QStringLiteral("Band"));
    undoManager.undo();
    for (const RecurringEvent *occurrence : master->ovRecurringEvents())
        EXPECT_EQ(occurrence->title(), QStringLiteral("Choir"));
    EXPECT_EQ(occurrenceDays(), weeklyDays);
    EXPECT_EQ(registeredOccurrences(), withBoth);
}

// An occurrence the user deletes leaves its day as an exception of the
// series, as one step: undo brings the day's occurrence back.
TEST_F(SeriesTest, AnOccurrenceTheUserDeletesBecomesAnExceptionThatUndoTakesBack)
{
    master->setRecurrenceValues(weekly());
    settle();
    const QList<CalendarDate> weeklyDays = occurrenceDays();
    RecurringEvent *third = master->occurencesStartingOnDate(CalendarDate(2008, 1, 23)).isEmpty()
        ? nullptr
        : dynamic_cast<RecurringEvent *>(master->occurencesStartingOnDate(CalendarDate(2008, 1, 23)).first());
    ASSERT_TRUE(third);

    deleteEventOfTheUser(third);
    EventLoopTurn::finish();
    EXPECT_TRUE(master->recurrence()->isExceptionDate(CalendarDate(2008, 1, 23)));
    EXPECT_TRUE(master->occurencesStartingOnDate(CalendarDate(2008, 1, 23)).isEmpty());
    master->generateRecurringEventsAndCatalog();
    EXPECT_EQ(occurrenceDays().size(), weeklyDays.size() - 1) << "the series keeps the day away";

    undoManager.undo();
    EventLoopTurn::finish();
    EXPECT_FALSE(master->recurrence()->isExceptionDate(CalendarDate(2008, 1, 23)));
    EXPECT_EQ(occurrenceDays(), weeklyDays);
    EXPECT_EQ(master->occurencesStartingOnDate(CalendarDate(2008, 1, 23)).size(), 1);
    undoManager.redo();
    EventLoopTurn::finish();
    EXPECT_EQ(occurrenceDays().size(), weeklyDays.size() - 1);
}

TEST_F(SeriesTest, DisplayLocationsKeepTheAllDayOrderAcrossRegeneration)
{
    master->setRecurrenceValues(weekly());
    const auto occurrenceOn = [this](const CalendarDate &day) -> RecurringEvent * {
        const QList<Event *> events = master->occurencesStartingOnDate(day);
        for (Event *event : events)
            if (auto *occurrence = dynamic_cast<RecurringEvent *>(event))
                return occurrence;
        return nullptr;
    };
    RecurringEvent *occurrence = occurrenceOn(CalendarDate(2008, 3, 5));
    ASSERT_TRUE(occurrence);
    EXPECT_EQ(occurrence->allDayDisplayIndex(), -1) << "no location yet";
    occurrence->setAllDayDisplayIndex(3);
    occurrenceOn(CalendarDate(2008, 3, 12))->setAllDayDisplayIndex(1);
    EXPECT_EQ(master->internal_recurrentEventDisplayLocations().size(), 2);

    master->generateRecurringEventsAndCatalog();
    EXPECT_EQ(occurrenceOn(CalendarDate(2008, 3, 5))->allDayDisplayIndex(), 3);
    EXPECT_EQ(occurrenceOn(CalendarDate(2008, 3, 12))->allDayDisplayIndex(), 1);
    EXPECT_EQ(occurrenceOn(CalendarDate(2008, 3, 19))->allDayDisplayIndex(), -1);

    // A day that no longer has an occurrence loses its location.
    master->recurrence()->addExceptionDate(CalendarDate(2008, 3, 12));
    master->generateRecurringEventsAndCatalog();
    const QList<EventDisplayLocation *> locations = master->internal_recurrentEventDisplayLocations();
    ASSERT_EQ(locations.size(), 1);
    EXPECT_EQ(locations[0]->date(), CalendarDate(2008, 3, 5));
}

TEST_F(SeriesTest, MasterHidesOnItsOwnExceptionDayAndSubeventsFollowTheRule)
{
    EXPECT_TRUE(master->shouldDisplay());
    EXPECT_FALSE(master->hasSubevents());
    EXPECT_FALSE(master->shouldUserVerifyBeforeChange()) << "a single event asks nothing";
    master->recurrence()->addExceptionDate(CalendarDate(2008, 1, 2));
    EXPECT_TRUE(master->shouldDisplay()) << "a rule that does not repeat never hides its event";

    master->setRecurrenceValues(weekly());
    master->recurrence()->addExceptionDate(CalendarDate(2008, 1, 2));
    EXPECT_FALSE(master->shouldDisplay());
    EXPECT_TRUE(master->shouldUserVerifyBeforeChange());
    EXPECT_FALSE(master->occurencesKeyedOnDate().contains(CalendarDate(2008, 1, 2)));

    master->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), NoFreq}});
    EXPECT_TRUE(master->ovRecurringEvents().isEmpty());
    EXPECT_FALSE(master->hasSubevents());
}

// The answer is kept between per-day passes; every way its day or rule
// changes must be seen.
TEST_F(SeriesTest, WhetherTheMasterShowsFollowsUndoRedoAndANewRule)
{
    master->setRecurrenceValues(weekly());
    settle();
    ASSERT_TRUE(master->shouldDisplay());
    master->recurrence()->addExceptionDate(CalendarDate(2008, 1, 2));
    EXPECT_FALSE(master->shouldDisplay());
    EventLoopTurn::finish();
    undoManager.undo();
    EXPECT_TRUE(master->shouldDisplay());
    undoManager.redo();
    EXPECT_FALSE(master->shouldDisplay());

    // Through the context's own tracking: the rule's stored day list.
    master->recurrence()->setExceptiondatesString(QStringLiteral(""));
    EXPECT_TRUE(master->shouldDisplay());
    EventLoopTurn::finish();
    undoManager.undo();
    EXPECT_FALSE(master->shouldDisplay());

    Recurrence *fresh = context.insertNewObject<Recurrence>(QStringLiteral("Recurrence"));
    fresh->setFrequency(WeeklyFreq);
    Recurrence *old = master->recurrence();
    master->setRecurrence(fresh);
    EXPECT_TRUE(master->shouldDisplay());
    master->setRecurrence(old);
    EXPECT_FALSE(master->shouldDisplay());
    old->setFrequency(DailyFreq);
    EXPECT_TRUE(master->shouldDisplay()) << "another frequency clears the exception days";
}

TEST_F(SeriesTest, OccurrencesForwardTheirLookAndAllDayToTheMaster)
{
    master->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq},
                                            {QStringLiteral("interval"), 2},
                                            {QStringLiteral("count"), 3}});
    settle();
    const QList<RecurringEvent *> occurrences = master->ovRecurringEvents();
    ASSERT_EQ(occurrences.size(), 2);
    RecurringEvent *occurrence = occurrences[0];

    occurrence->setShadowBlur(7);
    occurrence->setImageWidth(40);
    EXPECT_EQ(master->shadowBlur(), 7);
    EXPECT_EQ(occurrences[1]->imageWidth(), 40);
    EXPECT_EQ(occurrence->displayStyle(), master->displayStyle());
    EXPECT_EQ(occurrence->recurrence(), master->recurrence());
    EXPECT_EQ(occurrence->recurrenceValues(), master->recurrenceValues());

    // All-day from an occurrence: the master's flag, the stored copies the
    // per-day lists fetch by, and one notice over the whole series: three
    // days two weeks apart, the last of them four weeks after the master's.
    occurrence->setAllDay(true);
    EXPECT_TRUE(master->allDay());
    for (const RecurringEvent *each : occurrences)
        EXPECT_TRUE(each->primitiveValueForKey(QStringLiteral("allDay")).toBool());
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().userInfo().value(EventNewEndDate).value<CalendarDate>().beginningOfDay(),
              CalendarDate(2008, 1, 30));
    undoManager.undo();
    EventLoopTurn::finish();
    EXPECT_FALSE(master->allDay());

    auto *orphan = context.insertNewObject<RecurringEvent>(QStringLiteral("RecurringEvent"));
    orphan->setShadowBlur(9);
    EXPECT_EQ(orphan->shadowBlur(), 0);
    EXPECT_EQ(orphan->displayStyle(), nullptr);
    EXPECT_FALSE(orphan->allDay());
    EXPECT_EQ(orphan->allDayDisplayIndex(), -1);
}

} // namespace

namespace {

TEST_F(SeriesTest, DayListsShowTheOccurrencesAndFollowRegeneration)
{
    Event *other = insertEvent();
    other->setStartDateAndTime(CalendarDate(2008, 3, 5, 9, 0));
    other->setEndDateAndTime(CalendarDate(2008, 3, 5, 9, 30));
    master->setRecurrenceValues(weekly());
    EventLoopTurn::finish();

    const QList<Event *> fifth = calendar()->eventsForDate(CalendarDate(2008, 3, 5)).timedEvents;
    ASSERT_EQ(fifth.size(), 2);
    EXPECT_EQ(fifth[0], other);
    EXPECT_EQ(fifth[1]->type(), Event::RecurringEventType);
    EXPECT_EQ(calendar()->eventsForDate(CalendarDate(2008, 1, 2)).timedEvents, QList<Event *>{master});
    EXPECT_TRUE(calendar()->eventsForDate(CalendarDate(2008, 3, 6)).isEmpty());

    // A new rule drops the cached days: the lists show the new occurrences.
    QVariantMap values = master->recurrenceValues().toMap();
    values.insert(QStringLiteral("interval"), 2);
    values.insert(QStringLiteral("exceptiondates"), QVariantList{QVariant::fromValue(CalendarDate(2008, 1, 2))});
    master->setRecurrenceValues(values);
    EventLoopTurn::finish();
    EXPECT_EQ(calendar()->eventsForDate(CalendarDate(2008, 3, 5)).timedEvents, QList<Event *>{other});
    ASSERT_EQ(calendar()->eventsForDate(CalendarDate(2008, 3, 12)).timedEvents.size(), 1);
    EXPECT_TRUE(calendar()->eventsForDate(CalendarDate(2008, 1, 2)).isEmpty()) << "the master hides on its exception day";

    // All-day series: the occurrences move to the all-day lists.
    master->setAllDay(true);
    EventLoopTurn::finish();
    const DayEvents twelfth = calendar()->eventsForDate(CalendarDate(2008, 3, 12));
    EXPECT_TRUE(twelfth.timedEvents.isEmpty());
    EXPECT_EQ(twelfth.allDayEvents.size(), 1);
}

} // namespace

namespace {

TEST_F(SeriesTest, AllDayChangeOfACountedSeriesRefreshesEveryDayItReaches)
{
    // Ten weekdays from Monday 7 January: the last is Friday 18 January, well
    // past ten days after the first.
    master->setStartDateAndTime(CalendarDate(2008, 1, 7, 10, 0));
    QVariantList weekdays;
    for (int day = 1; day <= 5; ++day)
        weekdays.append(QVariantMap{{RecurrenceByday_DayKey, day}, {RecurrenceByday_FreqKey, 0}});
    master->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), DailyFreq},
                                            {QStringLiteral("interval"), 1},
                                            {QStringLiteral("count"), 10},
                                            {QStringLiteral("byday"), weekdays}});
    EventLoopTurn::finish();
    const CalendarDate lastDay(2008, 1, 18);
    ASSERT_EQ(occurrenceDays().constLast(), lastDay);
    ASSERT_EQ(calendar()->eventsForDate(lastDay).timedEvents.size(), 1);

    master->setAllDay(true);
    const DayEvents last = calendar()->eventsForDate(lastDay);
    EXPECT_TRUE(last.timedEvents.isEmpty());
    EXPECT_EQ(last.allDayEvents.size(), 1);
}

} // namespace

namespace {

TEST_F(SeriesTest, ReopenedSeriesFindsItsOccurrencesAndLocationsAgain)
{
    master->setRecurrenceValues(weekly());
    master->occurencesStartingOnDate(CalendarDate(2008, 3, 5)).constFirst()->setAllDayDisplayIndex(2);
    settle();
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(context.save(path, &error)) << qPrintable(error);
    ASSERT_TRUE(context.load(path, &error)) << qPrintable(error);

    FetchRequest request;
    request.entityName = QStringLiteral("CalendarEvent");
    const QList<ManagedObject *> stored = context.executeFetchRequest(request);
    ASSERT_EQ(stored.size(), 1);
    master = static_cast<CalendarEvent *>(stored[0]);
    EXPECT_TRUE(master->userVerifyBeforeChanges());
    EXPECT_EQ(occurrenceDays(), everyNthDay(CalendarDate(2008, 1, 9), CalendarDate(2008, 12, 31), 7));
    EXPECT_EQ(master->occurencesKeyedOnDate().size(), 53);
    const QList<Event *> fifth = master->occurencesStartingOnDate(CalendarDate(2008, 3, 5));
    ASSERT_EQ(fifth.size(), 1);
    EXPECT_EQ(fifth[0]->allDayDisplayIndex(), 2);
    EXPECT_EQ(fifth[0]->title(), QStringLiteral("Choir"));
    // Its times are the master's, read with the occurrence holding none of its own.
    EXPECT_EQ(fifth[0]->startDateAndTime(), CalendarDate(2008, 3, 5, 10, 0));
    EXPECT_EQ(fifth[0]->endDateAndTime(), CalendarDate(2008, 3, 5, 11, 30));
    EXPECT_EQ(fifth[0]->primitiveValueForKey(Event::keys().endDateAndTimeString), QStringLiteral("200803051130"));
}

} // namespace

// A rule kept with a count and an end day (as series split before were
// kept) reads as whichever ends the series first from where it starts now:
// moved later, the end day comes first where the count did; the days are
// those of both together.
TEST_F(SeriesTest, ARuleKeptWithACountAndAnEndDayReadsAsWhicheverEndsFirstFromItsStart)
{
    QVariantMap both = weekly();
    both.insert(QStringLiteral("count"), 3);
    both.insert(QStringLiteral("until"), QVariant::fromValue(CalendarDate(2008, 3, 31)));
    master->setRecurrenceValues(both);
    settle();
    const Recurrence &rule = *master->recurrence();
    EXPECT_EQ(rule.rule().count(), 3);
    EXPECT_TRUE(rule.rule().until().isNull());
    EXPECT_EQ(rule.valueDict().value(QStringLiteral("until")), QVariant());
    EXPECT_EQ(occurrenceDays(), (QList<CalendarDate>{CalendarDate(2008, 1, 9), CalendarDate(2008, 1, 16)}));

    master->setUserVerifyBeforeChanges(false);
    master->setStartDateAndTime(CalendarDate(2008, 3, 26, 10, 0));
    master->generateRecurringEventsAndCatalog();
    settle();
    EXPECT_EQ(rule.rule().count(), std::nullopt);
    EXPECT_EQ(rule.rule().until(), CalendarDate(2008, 3, 31));
    EXPECT_EQ(rule.valueDict().value(QStringLiteral("count")), QVariant());
    EXPECT_TRUE(occurrenceDays().isEmpty());
    EXPECT_EQ(rule.count(), 3) << "reading the rule writes nothing";
}
