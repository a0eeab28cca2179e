/*
 * Edits a live weekly series through its master and its occurrences, and checks which question
 * each edit asks and what the chosen answer does to the stored events. A test usually queues the
 * answer first, makes the edit, then fetches the events again and reads the recorded alerts.
 * Several tests also compare a text snapshot of the whole state before and after, to show that an
 * edit is one undo step or that a refused edit left no trace. The tests share the fixture's
 * context, undo manager and scripted prompter, so the order of queueing, editing and settling
 * matters.
 */
#include "EventTestFixture.h"

#include "model/DetachedEvent.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/text/TextConstants.h"
#include "support/ScopedDefaultLocale.h"

#include <QFont>

#include <algorithm>
#include <functional>

namespace {

// A null date becomes a dash, so a missing date still takes up a visible place in a snapshot line.
QString describe(const CalendarDate &date)
{
    return date.isNull() ? QStringLiteral("-") : date.descriptionNoTimeZone();
}

// A live weekly series of ten Wednesdays from 2 January 2008, 10:00 to 11:30,
// "Choir", in a calendar of 2008, with a script for the questions it asks.
class SeriesEditsTest : public EventTest
{
protected:
    // Builds the series with questions still off and settles at the end. The undo checks rely on
    // that: they expect nothing left to undo once the test's own edit is taken back.
    SeriesEditsTest()
        : answers(prompter)
    {
        calendar()->setEndDate(CalendarDate(2008, 12, 31));
        calendar()->setStartDate(CalendarDate(2008, 1, 1));
        master = insertEvent();
        master->setStartDateAndTime(CalendarDate(2008, 1, 2, 10, 0));
        master->setEndDateAndTime(CalendarDate(2008, 1, 2, 11, 30));
        master->setTitleAttributedString(AttributedString(QStringLiteral("Choir")));
        // The count includes the master, so ten means the master plus nine generated occurrences,
        // the last on 5 March 2008.
        master->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq},
                                                {QStringLiteral("interval"), 1},
                                                {QStringLiteral("count"), 10}});
        // Turned on after the set-up, so that the setters above need no scripted answers.
        master->setUserVerifyBeforeChanges(true);
        settle();
    }

    Calendar *calendar() { return context.rootCalendar(); }

    // Keeps the events of one type, in order of start. Tests rely on the order: after a split,
    // index 1 of the masters is the later series.
    static QList<Event *> eventsOfType(const QList<ManagedObject *> &objects, int type)
    {
        QList<Event *> events;
        for (ManagedObject *object : objects)
            if (auto *event = dynamic_cast<Event *>(object); event && event->type() == type)
                events.append(event);
        std::sort(events.begin(), events.end(),
                  [](const Event *a, const Event *b) { return a->startDateAndTime() < b->startDateAndTime(); });
        return events;
    }

    // Fetches from the context on each call instead of following the master's relationships, so
    // events of a series created by a split are found too.
    QList<Event *> allEvents(int type) const
    {
        FetchRequest request;
        request.entityName = QStringLiteral("Event");
        return eventsOfType(context.executeFetchRequest(request), type);
    }

    // The generated occurrence on the nth Wednesday of the series (the master
    // is the first), if there is one.
    RecurringEvent *occurrence(int n)
    {
        // For n = 3 this is 2 January plus 14 days, 16 January. The search covers generated
        // occurrences of the original master, so a day that is detached, removed or handed to a
        // new series gives null.
        const CalendarDate day = CalendarDate(2008, 1, 2).dateByAddingDays(7 * (n - 1));
        for (RecurringEvent *candidate : master->ovRecurringEvents())
            if (candidate->startDate() == day)
                return candidate;
        return nullptr;
    }

    static QList<CalendarDate> days(const QList<Event *> &events)
    {
        QList<CalendarDate> result;
        for (const Event *event : events)
            result.append(event->startDate());
        return result;
    }

    // Everything of every series that undo must bring back: each event's kind,
    // dates, title and master, each rule's values, and what the days show.
    std::string snapshot()
    {
        // The state is written out as text without any object addresses, so two snapshots are
        // equal when the values are, whichever objects hold them. Types go in a fixed order and
        // events by start, which keeps the lines comparable.
        QStringList lines;
        for (int type : {Event::CalendarEventType, Event::RecurringEventType, Event::DetachedEventType}) {
            for (Event *event : allEvents(type)) {
                QString line = QStringLiteral("%1 %2 %3 %4 %5").arg(type).arg(describe(event->startDateAndTime()),
                                                                         describe(event->endDateAndTime()), event->title())
                                   .arg(event->allDay());
                if (auto *stored = dynamic_cast<CalendarEvent *>(event)) {
                    // QVariantMap iterates in key order, so the same rule values come out in the
                    // same sequence each time.
                    const QVariantMap rule = stored->recurrence()->valueDict();
                    for (auto value = rule.cbegin(); value != rule.cend(); ++value)
                        line += QStringLiteral(" %1=%2").arg(value.key(), value->toString());
                    line += QStringLiteral(" exceptions=%1 shown=%2")
                                .arg(stored->recurrence()->exceptiondatesString())
                                .arg(stored->shouldDisplay());
                } else {
                    // Occurrences and detached events have no rule to print. The start of their
                    // master is recorded instead, which exposes an event left with the wrong
                    // series or with none.
                    const auto *parent = dynamic_cast<CalendarEvent *>(event->objectForKey(QStringLiteral("parentEvent")));
                    line += QStringLiteral(" of %1").arg(parent ? describe(parent->startDateAndTime()) : QStringLiteral("none"));
                }
                lines.append(line);
            }
        }
        // The calendar is also asked day by day, so a day list that was not refreshed shows up
        // even when the stored events are right. The range to 31 March covers all ten Wednesdays.
        for (CalendarDate day(2008, 1, 1); day <= CalendarDate(2008, 3, 31); day = day.dateByAddingDays(1)) {
            const DayEvents shown = calendar()->eventsForDate(day);
            for (const Event *event : shown.timedEvents + shown.allDayEvents)
                lines.append(QStringLiteral("%1: %2 %3").arg(day.descriptionDateOnly(), event->title()).arg(event->type()));
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    // One undo takes the edit back exactly; redo makes it again.
    void expectOneUndoStep(const std::string &before)
    {
        // Lets pending event loop work finish first, so that whatever the edit deferred is part of
        // the state being compared. The helper ends with the edit redone, not undone.
        EventLoopTurn::finish();
        const std::string after = snapshot();
        // Without this an edit that did nothing would pass the comparisons below.
        ASSERT_NE(after, before);
        undoManager.undo();
        EventLoopTurn::finish();
        EXPECT_EQ(snapshot(), before);
        // One undo must empty the stack, so callers need to have settled everything earlier before
        // they take their first snapshot.
        EXPECT_FALSE(undoManager.canUndo());
        undoManager.redo();
        EventLoopTurn::finish();
        EXPECT_EQ(snapshot(), after);
    }

    // Declared before the scope object that is constructed from it, so it is built first and
    // destroyed last.
    ScriptedPrompter prompter;
    ScopedPrompter answers;
    // Keeps pointing at the original series after a split; the new master has to be fetched.
    CalendarEvent *master = nullptr;
};

// Detaching replaces the generated occurrence with an event of its own and records the day as an
// exception in the rule, so the day is not filled twice.
TEST_F(SeriesEditsTest, OnlyThisOccurrenceDetachesItAsAnExceptionDate)
{
    const std::string before = snapshot();
    RecurringEvent *third = occurrence(3);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(third->startDate(), CalendarDate(2008, 1, 16));
    // The answer has to be in place before the setter runs, because the question is asked during
    // the call.
    prompter.answerAlertWithButton(QStringLiteral("Only This Event"));

    third->setTitle(QStringLiteral("Choir (concert)"));

    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts()[0].messageText, QStringLiteral("You are changing a repeating event."));
    EXPECT_TRUE(prompter.alerts()[0].informativeText.contains(QStringLiteral("Choir (concert)")));
    // An occurrence offers the future events as its second choice; an edit that concerns the whole
    // series offers "All" there instead.
    EXPECT_EQ(prompter.alerts()[0].buttons,
              (QStringList{QStringLiteral("Only This Event"), QStringLiteral("All Future Events"), QStringLiteral("Cancel")}));
    const QList<Event *> detached = allEvents(Event::DetachedEventType);
    ASSERT_EQ(detached.size(), 1);
    EXPECT_EQ(detached[0]->title(), QStringLiteral("Choir (concert)"));
    EXPECT_EQ(detached[0]->startDateAndTime(), CalendarDate(2008, 1, 16, 10, 0));
    EXPECT_EQ(detached[0]->endDateAndTime(), CalendarDate(2008, 1, 16, 11, 30));
    // The exception is stored as a plain day, without the 10:00 start of the occurrence it stands
    // for.
    EXPECT_EQ(master->recurrence()->exceptiondates(), QList<CalendarDate>{CalendarDate(2008, 1, 16)});
    // Ten in the count, less the master and the detached day, leaves eight.
    EXPECT_EQ(master->ovRecurringEvents().size(), 8);
    EXPECT_EQ(master->occurencesStartingOnDate(CalendarDate(2008, 1, 16)), QList<Event *>{detached[0]});
    expectOneUndoStep(before);
    settle();

    // Generating again must respect the exception date; otherwise 16 January would show both the
    // detached event and a fresh occurrence.
    master->generateRecurringEventsAndCatalog();
    EXPECT_FALSE(days(allEvents(Event::RecurringEventType)).contains(CalendarDate(2008, 1, 16)));
    // A detached event asks nothing of its own.
    detached[0]->setTitle(QStringLiteral("Concert"));
    // The list of alerts grows over the whole test, so a total of one still means the first
    // question and no second.
    EXPECT_EQ(prompter.alerts().size(), 1u);
}

// The master carries the rule and cannot simply be replaced by a detached event. It keeps its
// 10:00 start but is no longer displayed, and a copy at 18:00 takes its place on that day.
TEST_F(SeriesEditsTest, OnlyThisEventOnTheMasterHidesItBehindItsDetachedCopy)
{
    const std::string before = snapshot();
    prompter.answerAlertWithButton(QStringLiteral("Only This Event"));

    master->setStartTime(CalendarDate(2008, 1, 2, 18, 0));

    EXPECT_EQ(master->startDateAndTime(), CalendarDate(2008, 1, 2, 10, 0));
    EXPECT_FALSE(master->shouldDisplay());
    const QList<Event *> detached = allEvents(Event::DetachedEventType);
    ASSERT_EQ(detached.size(), 1);
    EXPECT_EQ(detached[0]->startDateAndTime(), CalendarDate(2008, 1, 2, 18, 0));
    EXPECT_EQ(detached[0]->title(), QStringLiteral("Choir"));
    EXPECT_EQ(master->occurencesStartingOnDate(CalendarDate(2008, 1, 2)), QList<Event *>{detached[0]});
    EXPECT_EQ(master->ovRecurringEvents().size(), 9) << "the rest of the series stays";
    expectOneUndoStep(before);
}

// Runs one change per field against the same series, undoing each before the next, so every case
// starts from the original ten events.
TEST_F(SeriesEditsTest, AllOnTheMasterCarriesTheChangeToEveryOccurrence)
{
    struct Case
    {
        const char *name;
        std::function<void(CalendarEvent *)> change;
        // The index is the event's place in the series, with the master at 0.
        std::function<void(const Event *, int index)> check;
    };
    const Case cases[] = {
        {"title", [](CalendarEvent *m) { m->setTitle(QStringLiteral("Chorus")); },
         [](const Event *e, int) { EXPECT_EQ(e->title(), QStringLiteral("Chorus")); }},
        {"start time", [](CalendarEvent *m) { m->setStartTime(CalendarDate(2008, 1, 2, 9, 0)); },
         [](const Event *e, int) {
             EXPECT_EQ(e->startTime().secondOfDay(), 9 * 3600);
             // Moving the start time keeps the length: 10:00 to 11:30 becomes 9:00 to 10:30, still
             // 90 minutes. The next case moves the end and so changes the length to two hours.
             EXPECT_EQ(e->duration(), 90 * 60);
         }},
        {"end time", [](CalendarEvent *m) { m->setEndTime(CalendarDate(2008, 1, 2, 12, 0)); },
         [](const Event *e, int) { EXPECT_EQ(e->duration(), 2 * 3600); }},
        {"start day", [](CalendarEvent *m) { m->setStartDate(CalendarDate(2008, 1, 3)); },
         [](const Event *e, int index) {
             // The whole series shifts by a day and keeps its weekly step: index 2 is 3 January
             // plus 14 days, 17 January.
             EXPECT_EQ(e->startDate(), CalendarDate(2008, 1, 3).dateByAddingDays(7 * index));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = snapshot();
        prompter.answerAlertWithButton(QStringLiteral("All"));
        c.change(master);
        // Shows that the queued answer was used, so the question really was asked.
        EXPECT_EQ(prompter.unansweredCount(), 0);
        // The master comes first and the sorted occurrences follow, which makes the position in
        // this list the index the checks expect.
        const QList<Event *> series = allEvents(Event::CalendarEventType) + allEvents(Event::RecurringEventType);
        ASSERT_EQ(series.size(), 10);
        for (int index = 0; index < series.size(); ++index)
            c.check(series[index], index);
        expectOneUndoStep(before);
        // The helper left the edit redone, so it is undone once more to give the next case the
        // original series.
        undoManager.undo();
        settle();
    }
}

// A split at the third of ten events leaves two in the old series and gives eight to the new one,
// which starts at the edited occurrence.
TEST_F(SeriesEditsTest, AllFutureEventsSplitsTheCountAtTheOccurrence)
{
    RecurringEvent *third = occurrence(3);
    ASSERT_NE(third, nullptr);
    // A detached occurrence after the split day moves to the new series.
    prompter.answerAlertWithButton(QStringLiteral("Only This Event"));
    // The fifth Wednesday is 30 January, later than the split on the 16th.
    occurrence(5)->setTitle(QStringLiteral("Choir (guests)"));
    settle();
    third = occurrence(3);
    // Taken after the detachment has settled, so the undo check at the end covers the split alone.
    const std::string before = snapshot();
    prompter.answerAlertWithButton(QStringLiteral("All Future Events"));

    third->setStartTime(CalendarDate(2008, 1, 16, 19, 0));

    const QList<Event *> masters = allEvents(Event::CalendarEventType);
    ASSERT_EQ(masters.size(), 2);
    // The cast relies on the type filter in the fetch, and index 1 on its sorting by start.
    auto *newMaster = static_cast<CalendarEvent *>(masters[1]);
    EXPECT_EQ(master->recurrence()->count(), 2);
    const QList<RecurringEvent *> kept = master->ovRecurringEvents();
    // A count of two is the master on 2 January and this one occurrence.
    EXPECT_EQ(days(QList<Event *>(kept.begin(), kept.end())), QList<CalendarDate>{CalendarDate(2008, 1, 9)});
    EXPECT_EQ(newMaster->startDateAndTime(), CalendarDate(2008, 1, 16, 19, 0));
    EXPECT_EQ(newMaster->recurrence()->count(), 8);
    EXPECT_EQ(newMaster->title(), QStringLiteral("Choir"));
    EXPECT_EQ(newMaster->ovRecurringEvents().size(), 6) << "eight days less its own and the detached one";
    for (const RecurringEvent *later : newMaster->ovRecurringEvents())
        EXPECT_EQ(later->startTime().secondOfDay(), 19 * 3600);
    ASSERT_EQ(newMaster->internal_detachedEvents().size(), 1);
    EXPECT_EQ(newMaster->internal_detachedEvents()[0]->title(), QStringLiteral("Choir (guests)"));
    EXPECT_TRUE(master->internal_detachedEvents().isEmpty());
    // The new master must go on asking; a split that lost this setting would let later edits
    // through without a question.
    EXPECT_TRUE(newMaster->userVerifyBeforeChanges());
    expectOneUndoStep(before);
}

// A rule that ends by date is split by date: the old series gets a new last day and the new one
// inherits the original end.
TEST_F(SeriesEditsTest, AllFutureEventsWithoutACountEndsTheOldSeriesTheDayBefore)
{
    // Questions are off while the rule is replaced, since no answer is queued for that change.
    master->setUserVerifyBeforeChanges(false);
    master->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq},
                                            {QStringLiteral("until"), QVariant::fromValue(CalendarDate(2008, 6, 30))}});
    master->setUserVerifyBeforeChanges(true);
    settle();
    prompter.answerAlertWithButton(QStringLiteral("All Future Events"));

    occurrence(4)->setTitle(QStringLiteral("Summer choir"));

    const QList<Event *> masters = allEvents(Event::CalendarEventType);
    ASSERT_EQ(masters.size(), 2);
    // The fourth Wednesday is 23 January, so the old series ends on the 22nd and keeps the 2nd,
    // 9th and 16th: the master and two occurrences.
    EXPECT_EQ(master->recurrence()->until(), CalendarDate(2008, 1, 22));
    EXPECT_EQ(master->ovRecurringEvents().size(), 2);
    auto *newMaster = static_cast<CalendarEvent *>(masters[1]);
    EXPECT_EQ(newMaster->recurrence()->until(), CalendarDate(2008, 6, 30));
    // The new series must not gain a count beside its end date.
    EXPECT_FALSE(newMaster->recurrence()->count().has_value());
    EXPECT_EQ(newMaster->title(), QStringLiteral("Summer choir"));
    EXPECT_EQ(newMaster->startDate(), CalendarDate(2008, 1, 23));
}

TEST_F(SeriesEditsTest, SplitCountsDaysTheUserRemovedFromTheSeries)
{
    // The second Wednesday was taken out of the series: the rule still counts it.
    RecurringEvent *second = occurrence(2);
    // The occurrence is unlinked from the master before it is deleted. No exception date is added
    // here, so the rule itself is unchanged.
    master->removeRecurringEventsObject(second);
    context.deleteObject(second);
    master->generateRecurringEventsAndCatalog();
    settle();
    prompter.answerAlertWithButton(QStringLiteral("All Future Events"));

    occurrence(3)->setTitle(QStringLiteral("Later choir"));

    const QList<Event *> masters = allEvents(Event::CalendarEventType);
    ASSERT_EQ(masters.size(), 2);
    // The old count covers 2 January and the removed 9 January. Counting visible events instead
    // would give one, and the two series would no longer add up to ten.
    EXPECT_EQ(master->recurrence()->count(), 2);
    EXPECT_EQ(static_cast<CalendarEvent *>(masters[1])->recurrence()->count(), 8);
    // The new master and its seven occurrences make eight days, and the old master alone makes the
    // ninth.
    EXPECT_EQ(allEvents(Event::RecurringEventType).size(), 7) << "nine days shown, as before";
}

TEST_F(SeriesEditsTest, CancelChangesNothingAndShowsTheOldValueAgain)
{
    const std::string before = snapshot();
    int notices = 0;
    // Counts the notices for the master's title. They must arrive even though the title stays the
    // same, because a view that already shows the typed text learns from them to read the old
    // value again.
    const KeyObservation observation = master->observeKey(QStringLiteral("title"), [&notices](auto &&...) { ++notices; });
    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    master->setTitle(QStringLiteral("Chorus"));
    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    // Refusal is tried on an occurrence as well as on the master, with a date instead of a title.
    occurrence(2)->setEndDate(CalendarDate(2008, 1, 10));
    EventLoopTurn::finish();

    EXPECT_EQ(snapshot(), before);
    EXPECT_GT(notices, 0);
    // A refused edit must not leave an empty step that the user would have to undo.
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(SeriesEditsTest, NoQuestionWithoutSubeventsOrForAnEqualValue)
{
    // An equal time of day, or an equal day, is no change.
    master->setStartTime(CalendarDate(2009, 5, 5, 10, 0));
    occurrence(2)->setStartDate(CalendarDate(2008, 1, 9, 23, 0));
    occurrence(2)->setTitle(QStringLiteral("Choir"));
    EXPECT_TRUE(prompter.alerts().empty());

    // An event without occurrences takes its new title at once, with no answer queued.
    CalendarEvent *single = liveTimedEvent();
    single->setTitle(QStringLiteral("Dentist"));
    EXPECT_EQ(single->title(), QStringLiteral("Dentist"));
    EXPECT_TRUE(prompter.alerts().empty());
}

TEST_F(SeriesEditsTest, NullDayOrTimeAsksNothingAndChangesNothing)
{
    const std::string before = snapshot();
    // Tries four setters on both the master and an occurrence, eight calls in all. No answer is
    // queued, and a null date must be dropped before any question is reached.
    for (Event *event : {static_cast<Event *>(master), static_cast<Event *>(occurrence(3))})
        for (void (Event::*setter)(const CalendarDate &) :
             {&Event::setStartDate, &Event::setStartTime, &Event::setEndDate, &Event::setEndTime})
            (event->*setter)(CalendarDate());
    EventLoopTurn::finish();

    EXPECT_TRUE(prompter.alerts().empty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(undoManager.canUndo());
}

// The new day lies before the master's 2 January, so the change is put to the series as a whole
// instead of splitting it.
TEST_F(SeriesEditsTest, MovingAnOccurrenceBeforeTheFirstDayAsksAboutTheWholeSeries)
{
    prompter.answerAlertWithButton(QStringLiteral("All"));

    occurrence(3)->setStartDateAndTime(CalendarDate(2007, 12, 26, 10, 0));

    ASSERT_EQ(prompter.alerts().size(), 1u);
    // QList::value gives an empty string when the index is out of range, so a missing button fails
    // the comparison instead of stopping the run.
    EXPECT_EQ(prompter.alerts()[0].buttons.value(1), QStringLiteral("All"));
    // The master takes the date given to the occurrence, and the fetch below confirms that no
    // second series was made.
    EXPECT_EQ(master->startDateAndTime(), CalendarDate(2007, 12, 26, 10, 0));
    EXPECT_EQ(allEvents(Event::CalendarEventType).size(), 1);
}

TEST_F(SeriesEditsTest, NewRuleFromAnOccurrenceStartsANewSeriesOnceAgreed)
{
    const std::string before = snapshot();
    // Starts from the current rule and replaces the frequency alone, so the count of ten goes
    // along with the request.
    QVariantMap daily = master->recurrence()->valueDict();
    daily.insert(QStringLiteral("frequency"), DailyFreq);
    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    occurrence(3)->setRecurrenceValues(daily);
    EventLoopTurn::finish();
    EXPECT_EQ(snapshot(), before);

    // A new rule is confirmed with its own button, "Change", not with the choice between one event
    // and the future ones.
    prompter.answerAlertWithButton(QStringLiteral("Change"));
    occurrence(3)->setRecurrenceValues(daily);
    const QList<Event *> masters = allEvents(Event::CalendarEventType);
    ASSERT_EQ(masters.size(), 2);
    auto *newMaster = static_cast<CalendarEvent *>(masters[1]);
    EXPECT_EQ(newMaster->recurrence()->frequency(), DailyFreq);
    EXPECT_EQ(newMaster->startDate(), CalendarDate(2008, 1, 16));
    // The old series stops before 16 January, as in any split at the third event: 2 and 9 January
    // remain.
    EXPECT_EQ(master->recurrence()->count(), 2);
}

// An imported exception names both its new time and the day it replaces. The original date decides
// which day leaves the series, so the 16th becomes the exception although the event now lies on
// the 17th.
TEST_F(SeriesEditsTest, ImportedExceptionTakesTheOriginalDayOutOfTheSeries)
{
    DetachedEvent *detached = master->makeNewDetachedEventWithDict(
        {{QStringLiteral("start date"), QVariant::fromValue(CalendarDate(2008, 1, 17, 14, 0))},
         {QStringLiteral("end date"), QVariant::fromValue(CalendarDate(2008, 1, 17, 15, 0))},
         {QStringLiteral("original date"), QVariant::fromValue(CalendarDate(2008, 1, 16, 10, 0))},
         {QStringLiteral("summary"), QStringLiteral("Choir")},
         {QStringLiteral("description"), QStringLiteral("moved")}});
    ASSERT_NE(detached, nullptr);
    // Summary and description are joined with a colon into one title.
    EXPECT_EQ(detached->title(), QStringLiteral("Choir : moved"));
    EXPECT_EQ(detached->startDateAndTime(), CalendarDate(2008, 1, 17, 14, 0));
    EXPECT_EQ(detached->parentEvent(), master);
    EXPECT_TRUE(master->recurrence()->isExceptionDate(CalendarDate(2008, 1, 16)));

    // Without dates nothing can be placed, and an event that does not belong to this series cannot
    // be detached from it. Both calls return null, and the count below shows that they left no
    // event behind.
    EXPECT_EQ(master->makeNewDetachedEventWithDict({{QStringLiteral("summary"), QStringLiteral("no dates")}}), nullptr);
    CalendarEvent *other = liveTimedEvent();
    EXPECT_EQ(master->makeNewDetachedEventFromEvent(other, {}, {}, DetachedEventSelection::Unchanged), nullptr);
    EXPECT_EQ(allEvents(Event::DetachedEventType).size(), 1);
}

// Styling follows the same question as other edits: one agreement on the master restyles every
// occurrence, and a refusal leaves the master and its occurrences alone.
TEST_F(SeriesEditsTest, TitleLookOnTheMasterRestylesEveryOccurrence)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 14);
    prompter.answerAlertWithButton(QStringLiteral("All"));
    master->changeFontTo(font);
    EXPECT_EQ(prompter.alerts().size(), 1u) << "asked on the master only";
    for (const Event *event : allEvents(Event::RecurringEventType))
        EXPECT_EQ(event->font(), font);

    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    master->changeTextAlignmentTo(TextAlignment::Center);
    for (const Event *event : allEvents(Event::RecurringEventType) + allEvents(Event::CalendarEventType))
        EXPECT_NE(event->textAlignment(), TextAlignment::Center);
}

TEST_F(SeriesEditsTest, OccurrencesReadTheMastersTitleUntilOneIsGivenItsOwn)
{
    RecurringEvent *second = occurrence(2);
    RecurringEvent *third = occurrence(3);
    EXPECT_EQ(third->searchableTitle(), QStringLiteral("Choir"));
    {
        // Changed without the question, as the series' own edits change it.
        const auto noQuestion = second->suppressingUserVerifyBeforeChanges();
        // The guard lives until the closing brace, so the edit gives this occurrence its own title
        // without a question and without detaching it.
        second->setTitle(QStringLiteral("Choir (away)"));
    }
    EXPECT_EQ(second->title(), QStringLiteral("Choir (away)"));
    EXPECT_EQ(second->searchableTitle(), QStringLiteral("Choir (away)"));
    EXPECT_EQ(third->title(), QStringLiteral("Choir"));

    int heard = 0;
    const KeyObservation watch = third->observeKey(Event::keys().title.name(), [&](const KeyChange &change) {
        // Skips the notice marked as prior, which announces a change before it happens, and counts
        // the ones that follow it.
        heard += change.prior ? 0 : 1;
    });
    prompter.answerAlertWithButton(QStringLiteral("All"));
    master->setTitle(QStringLiteral("Chorus"));
    EXPECT_GE(heard, 1) << "an occurrence tells its watchers of the title it reads from the master";
    // This includes the second occurrence: agreeing to "All" also replaces the title it had been
    // given for itself.
    for (const Event *event : allEvents(Event::RecurringEventType)) {
        EXPECT_EQ(event->title(), QStringLiteral("Chorus"));
        EXPECT_EQ(event->searchableTitle(), QStringLiteral("Chorus"));
    }
}

// Writes a series with one detached day to a dictionary and inserts it again, checking that the
// rule, its exception, the detached event and the setting for questions all survive.
TEST_F(SeriesEditsTest, DictionaryFormCarriesTheSeriesIntoACopy)
{
    prompter.answerAlertWithButton(QStringLiteral("Only This Event"));
    occurrence(2)->setTitle(QStringLiteral("Choir (away)"));
    const QVariantMap dictionary = master->dictionaryRepresentation();
    const QVariantMap relationships = dictionary.value(QStringLiteral("relationships")).toMap();
    EXPECT_TRUE(relationships.contains(QStringLiteral("recurrence")));
    EXPECT_TRUE(relationships.contains(QStringLiteral("displayStyle")));
    EXPECT_EQ(relationships.value(QStringLiteral("detachedEvents")).toList().size(), 1);

    // The copy goes into the same context as the original, so the checks below go through the
    // copied master; a fetch by type would return the events of both series.
    Event *copy = Event::insertFromDictionaryRepresentation(dictionary, &context);
    auto *copiedMaster = dynamic_cast<CalendarEvent *>(copy);
    ASSERT_NE(copiedMaster, nullptr);
    // Ten in the count, less the master and the detached day. The copy has to honour the exception
    // date, or it would show nine.
    EXPECT_EQ(copiedMaster->ovRecurringEvents().size(), 8);
    ASSERT_EQ(copiedMaster->internal_detachedEvents().size(), 1);
    EXPECT_EQ(copiedMaster->internal_detachedEvents()[0]->title(), QStringLiteral("Choir (away)"));
    EXPECT_TRUE(copiedMaster->recurrence()->isExceptionDate(CalendarDate(2008, 1, 9)));
    EXPECT_TRUE(copiedMaster->userVerifyBeforeChanges());

    CalendarEvent *single = liveTimedEvent();
    // A plain event lists its display style and nothing else, with no empty entries for a rule or
    // detached events.
    EXPECT_EQ(single->dictionaryRepresentation().value(QStringLiteral("relationships")).toMap().keys(),
              QStringList{QStringLiteral("displayStyle")});
}

} // namespace

// The question names what is being changed: a time in the locale's short
// form without seconds (the C locale's has them), and for a title whose words
// stay, its alignment, font or colour rather than the title.
TEST_F(SeriesEditsTest, TheQuestionNamesTheFieldBeingChanged)
{
    // Fixes the locale, so the expected times and dates do not depend on the machine that runs the
    // test.
    const ScopedDefaultLocale c(QLocale::c());
    const struct
    {
        const char *name;
        std::function<void(Event &)> change;
        // A fragment of the question, matched with contains, so the words around it may vary.
        QString asked;
    } cases[] = {
        {"start time", [](Event &e) { e.setStartTime(CalendarDate(2008, 1, 16, 18, 0)); },
         QStringLiteral("change the start time to 18:00 for")},
        {"start", [](Event &e) { e.setStartDateAndTime(CalendarDate(2008, 1, 17, 18, 0)); },
         QStringLiteral("change the start to 17 Jan 2008 18:00 for")},
        {"alignment", [](Event &e) { e.changeTextAlignmentTo(TextAlignment::Center); },
         QStringLiteral("change the title's alignment to Centre for")},
        {"font", [](Event &e) { e.changeFontTo(QFont(QStringLiteral("DejaVu Serif"), 14)); },
         QStringLiteral("change the title's font to DejaVu Serif 14 for")},
        {"colour", [](Event &e) { e.changeColor(QColor(0xcc, 0, 0)); },
         QStringLiteral("change the title's colour to #cc0000 for")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each question is refused, so the series stays as it was and every case asks about the
        // same occurrence.
        prompter.answerAlertWithButton(QStringLiteral("Cancel"));
        RecurringEvent *third = occurrence(3);
        ASSERT_NE(third, nullptr);
        c.change(*third);
        // Calling back on an empty list is undefined, so a missing question has to end the test
        // here.
        ASSERT_FALSE(prompter.alerts().empty());
        EXPECT_TRUE(prompter.alerts().back().informativeText.contains(c.asked))
            << prompter.alerts().back().informativeText.toStdString();
        settle();
    }
}
