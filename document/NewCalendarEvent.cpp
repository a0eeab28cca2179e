#include "document/NewCalendarEvent.h"

#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/values/Clock.h"

#include <optional>

namespace {

// The day the new event moves to; null keeps the day it was set up on.
CalendarDate dayToMoveTo(const CalendarEvent &event, const CalendarDate &date, const CalendarDate &pageStart)
{
    if (!date.isNull())
        return date;
    const bool onShownMonth = event.startDate().firstDayOfMonth() == pageStart.firstDayOfMonth();
    return onShownMonth ? CalendarDate() : pageStart;
}

} // namespace

CalendarEvent *NewCalendarEvent::make(Calendar &calendar, const CalendarDate &date, const QString &title,
                                      NewEventOptions options, const CalendarDate &pageStart)
{
    if (options.testFlag(NewEventOption::SkipWhenTitleExists) && !date.isNull()
        && calendar.eventExitsWithTitle(title, date))
        return nullptr;
    std::optional<UndoableEdit> step;
    if (!options.testFlag(NewEventOption::NoUndoGroup))
        step.emplace(calendar, "CreateCalendarEventActionName");
    const NestingCounter::Scope noRedraws = Event::suppressingAllEventsNeedsDisplay();
    ManagedObjectContext *context = calendar.managedObjectContext();
    auto *event = context ? context->insertNewObject<CalendarEvent>(CalendarEventEntity) : nullptr;
    if (!event)
        return nullptr;
    {
        const NestingCounter::Scope noOwnUndo = event->suppressingCustomUndoReg();
        const NestingCounter::Scope noDateNotices = event->suppressingEventDateChangedNotifications();
        const EventTitle::ArchiveDeferral titleArchivedOnce = event->deferringTitleArchive();
        const CalendarEvent::CatalogDeferral catalogedOnce = event->deferringCatalog();
        // Set up on its day at once: moving it there afterwards sets every
        // date twice.
        if (date.isNull())
            event->setupAfterInsert();
        else
            event->setupAfterInsertAt(CalendarDate::fromDayNumber(date.dayNumber(), Clock::now().secondOfDay()));
        // Set up as the user's event, without asking about each value.
        event->setUserVerifyBeforeChanges(false);
        if (options & (NewEventOption::AllDay | NewEventOption::Timed))
            event->setAllDay(options.testFlag(NewEventOption::AllDay));
        if (title.isNull())
            event->setupNewEventName();
        else
            event->setTitle(title);
        event->setupAppearanceAfterInsert();
        if (const CalendarDate day = dayToMoveTo(*event, date, pageStart);
            !day.isNull() && !day.isEqualToIgnoringTime(event->startDate()))
            event->setStartDate(day);
        event->setUserVerifyBeforeChanges(true);
    }
    return event;
}
