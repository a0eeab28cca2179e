#include "document/NewCalendarEvent.h"

#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/values/Clock.h"

#include <optional>

namespace {

// The day a new event made for no day moves to: the shown page's first day
// unless it lies in the page's month already; null keeps it.
CalendarDate dayToMoveTo(const EventSpan &span, const CalendarDate &pageStart)
{
    const bool onShownMonth = span.start.firstDayOfMonth() == pageStart.firstDayOfMonth();
    return onShownMonth ? CalendarDate() : pageStart;
}

} // namespace

CalendarEvent *NewCalendarEvent::make(Calendar &calendar, const CalendarDate &date, const QString &title,
                                      NewEventOptions options, const CalendarDate &pageStart)
{
    if (options.testFlag(NewEventOption::SkipWhenTitleExists) && !date.isNull()
        && calendar.eventExitsWithTitle(title, date))
        return nullptr;
    // Set up on its day at once: moving it there afterwards sets every date
    // twice.
    const CalendarDate now = Clock::now();
    EventSpan span = Event::newEventSpanAt(date.isNull() ? now : CalendarDate::fromDayNumber(date.dayNumber(), now.secondOfDay()));
    if (options & (NewEventOption::AllDay | NewEventOption::Timed))
        span.allDay = options.testFlag(NewEventOption::AllDay);
    return makeOver(calendar, span, title, options, date.isNull() ? dayToMoveTo(span, pageStart) : CalendarDate());
}

CalendarEvent *NewCalendarEvent::makeSpanning(Calendar &calendar, const EventSpan &span, const QString &title,
                                              NewEventOptions options)
{
    if (options.testFlag(NewEventOption::SkipWhenTitleExists) && calendar.eventExitsWithTitle(title, span.start))
        return nullptr;
    return makeOver(calendar, span, title, options, {});
}

CalendarEvent *NewCalendarEvent::makeOver(Calendar &calendar, const EventSpan &span, const QString &title,
                                          NewEventOptions options, const CalendarDate &moveTo)
{
    // The look and kind of a new event come from the settings, asked for
    // several times over.
    const UserSettings::OneReading settingsReadOnce;
    std::optional<UndoableEdit> step;
    if (!options.testFlag(NewEventOption::NoUndoGroup))
        step.emplace(calendar, "CreateCalendarEventActionName");
    const NestingCounter::Scope noRedraws = Event::suppressingAllEventsNeedsDisplay();
    ManagedObjectContext *context = calendar.managedObjectContext();
    auto *event = context ? context->insertNewObject<CalendarEvent>(CalendarEventEntity) : nullptr;
    if (!event)
        return nullptr;
    {
        // Ends last: what the other deferrals store at their end is in its notice.
        const Event::ListRefreshDeferral listToldOnce = event->deferringListRefresh();
        const NestingCounter::Scope noOwnUndo = event->suppressingCustomUndoReg();
        const NestingCounter::Scope noDateNotices = event->suppressingEventDateChangedNotifications();
        const EventTitle::ArchiveDeferral titleArchivedOnce = event->deferringTitleArchive();
        const CalendarEvent::CatalogDeferral catalogedOnce = event->deferringCatalog();
        event->setupAfterInsertSpanning(span);
        // Set up as the user's event, without asking about each value.
        event->setUserVerifyBeforeChanges(false);
        if (title.isNull())
            event->setupNewEventName();
        else
            event->setTitle(title);
        event->setupAppearanceAfterInsert();
        if (!moveTo.isNull() && !moveTo.isEqualToIgnoringTime(event->startDate()))
            event->setStartDate(moveTo);
        event->setUserVerifyBeforeChanges(true);
    }
    return event;
}
