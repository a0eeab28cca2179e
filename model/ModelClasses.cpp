#include "model/ModelClasses.h"

#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/DetachedEvent.h"
#include "model/DisplayStyle.h"
#include "model/EventDisplayLocation.h"
#include "model/MonthName.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "model/WeekDayName.h"
#include "platform/store/ManagedObjectClassRegistry.h"

void registerModelClasses()
{
    static const bool registered = [] {
        ManagedObjectClassRegistry::registerClass<Calendar>(QStringLiteral("Calendar"));
        ManagedObjectClassRegistry::registerClass<MonthName>(QStringLiteral("MonthName"));
        ManagedObjectClassRegistry::registerClass<WeekDayName>(QStringLiteral("WeekDayName"));
        ManagedObjectClassRegistry::registerClass<Recurrence>(QStringLiteral("Recurrence"));
        ManagedObjectClassRegistry::registerClass<Event>(QStringLiteral("Event"));
        ManagedObjectClassRegistry::registerClass<CalendarEvent>(QStringLiteral("CalendarEvent"));
        ManagedObjectClassRegistry::registerClass<RecurringEvent>(QStringLiteral("RecurringEvent"));
        ManagedObjectClassRegistry::registerClass<DetachedEvent>(QStringLiteral("DetachedEvent"));
        ManagedObjectClassRegistry::registerClass<EventDisplayLocation>(QStringLiteral("EventDisplayLocation"));
        ManagedObjectClassRegistry::registerClass<DisplayStyle>(QStringLiteral("DisplayStyle"));
        ManagedObjectClassRegistry::registerClass<CalendarImage>(QStringLiteral("CalendarImage"));
        return true;
    }();
    Q_UNUSED(registered);
}
