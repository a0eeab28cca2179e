#include "LayoutFixture.h"

#include "document/EventBulkChange.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/RecurringEvent.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/OneUndoStep.h"

class EventBulkChangeTest : public LayoutTest
{
protected:
    EventBulkChangeTest()
        : answers(prompter)
    {
        lunch = newEvent(QStringLiteral("Lunch"), CalendarDate(2008, 1, 14));
        lunch->setAllDay(false);
        walk = newEvent(QStringLiteral("Walk"), CalendarDate(2008, 1, 15));
        walk->setAllDay(true);
        choir = newEvent(QStringLiteral("Choir"), CalendarDate(2008, 1, 2));
        choir->setAllDay(false);
        choir->setRecurrenceValues(QVariantMap{
            {QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("interval"), 1}, {QStringLiteral("count"), 3}});
        settle();
    }

    std::string types() const
    {
        QStringList lines;
        for (const Event *event : {static_cast<Event *>(lunch), static_cast<Event *>(walk), static_cast<Event *>(choir)})
            lines << event->title() + (event->allDay() ? QStringLiteral(" all-day") : QStringLiteral(" timed"));
        for (const RecurringEvent *occurrence : choir->ovRecurringEvents())
            lines << QStringLiteral("occurrence %1").arg(occurrence->allDay());
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    ScriptedPrompter prompter;
    ScopedPrompter answers;
    CalendarEvent *lunch = nullptr;
    CalendarEvent *walk = nullptr;
    CalendarEvent *choir = nullptr;
};

TEST_F(EventBulkChangeTest, TogglingSwapsAllDayAndTimedForEachEventInOneStep)
{
    std::string before = types();
    document.toggleTypeOfEvents({lunch, walk});
    EXPECT_TRUE(lunch->allDay());
    EXPECT_FALSE(walk->allDay());
    EXPECT_TRUE(prompter.alerts().empty());
    expectOneUndoStep(*undo(), [this] { return types(); }, before, "ToggleEventTypesActionName");

    settle();
    before = types();
    document.toggleTypeOfEvents({walk});
    expectOneUndoStep(*undo(), [this] { return types(); }, before, "EventAllDayActionName");
}

TEST_F(EventBulkChangeTest, AnOccurrenceAmongOthersAsksOnceAndChangesItsWholeSeries)
{
    ASSERT_FALSE(choir->ovRecurringEvents().isEmpty());
    RecurringEvent *second = *choir->ovRecurringEvents().begin();
    const std::string before = types();
    prompter.answerAlert(AlertAnswer::Second);
    document.toggleTypeOfEvents({second, lunch});
    EventLoopTurn::finish();
    EXPECT_EQ(types(), before) << "cancelled";
    EXPECT_FALSE(undo()->canUndo());

    prompter.answerAlert(AlertAnswer::First);
    document.toggleTypeOfEvents({second, lunch});
    ASSERT_EQ(prompter.alerts().size(), 2u);
    EXPECT_EQ(prompter.alerts().back().messageText, QStringLiteral("You are changing repeating events."));
    EXPECT_TRUE(choir->allDay());
    EXPECT_TRUE(second->allDay()) << "the occurrence is its series'";
    EXPECT_TRUE(lunch->allDay());
    expectOneUndoStep(*undo(), [this] { return types(); }, before, "ToggleEventTypesActionName");
}
