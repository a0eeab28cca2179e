#pragma once

#include "document/LayoutFixture.h"
#include "editing/eventlist/CalendarEventArrayController.h"
#include "model/ModelConstants.h"
#include "model/RecurringEvent.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/ScopedUserSetting.h"

#include <memory>

// A document of 2008 with a plain event, an all-day one and a weekly series
// of three, and the event list over it.
class EventListTest : public LayoutTest
{
protected:
    EventListTest()
    {
        UserSettings::standard().setInteger(7, EventListShownTypes);
        lunch = newEvent(QStringLiteral("Lunch 10"), CalendarDate(2008, 1, 14));
        lunch->setAllDay(false);
        walk = newEvent(QStringLiteral("walk"), CalendarDate(2008, 1, 15));
        walk->setAllDay(true);
        choir = newEvent(QStringLiteral("Choir"), CalendarDate(2008, 1, 2));
        choir->setRecurrenceValues(QVariantMap{
            {QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("interval"), 1}, {QStringLiteral("count"), 3}});
        settle();
        list = std::make_unique<CalendarEventArrayController>(document);
        settle();
    }

    // "title/kind" of each row, in order (kind 1 plain, 2 occurrence).
    QStringList rows() const
    {
        QStringList shown;
        for (const Event *event : list->arrangedObjects())
            shown << QStringLiteral("%1/%2").arg(event->title()).arg(event->type());
        return shown;
    }

    // A plain event made as an import makes it, on `day`.
    CalendarEvent *arrive(const QString &title, const CalendarDate &day = CalendarDate(2008, 3, 3))
    {
        auto *event = context()->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->setupAfterInsert();
        calendar->addEventsObject(event);
        event->setStartDate(day);
        event->setTitle(title);
        return event;
    }

    RecurringEvent *firstOccurrence() const { return choir->ovRecurringEvents().value(0); }

    ScopedUserSetting shownTypes{EventListShownTypes};
    ScriptedPrompter prompter;
    ScopedPrompter answers{prompter};
    CalendarEvent *lunch = nullptr;
    CalendarEvent *walk = nullptr;
    CalendarEvent *choir = nullptr;
    std::unique_ptr<CalendarEventArrayController> list;
};
