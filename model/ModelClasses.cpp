#include "model/ModelClasses.h"

#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/DetachedEvent.h"
#include "model/DisplayStyle.h"
#include "model/EntityClassRegistration.h"
#include "model/EventDisplayLocation.h"
#include "model/ModelConstants.h"
#include "model/MonthName.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "model/WeekDayName.h"

void registerModelClasses()
{
    static const bool registered = [] {
        registerEntityClass<Calendar>(QStringLiteral("Calendar"));
        registerEntityClass<MonthName>(QStringLiteral("MonthName"));
        registerEntityClass<WeekDayName>(QStringLiteral("WeekDayName"));
        registerEntityClass<Recurrence>(QStringLiteral("Recurrence"));
        registerEntityClass<Event>(QStringLiteral("Event"));
        registerEntityClass<CalendarEvent>(QStringLiteral("CalendarEvent"));
        registerEntityClass<RecurringEvent>(QStringLiteral("RecurringEvent"));
        registerEntityClass<DetachedEvent>(QStringLiteral("DetachedEvent"));
        registerEntityClass<EventDisplayLocation>(QStringLiteral("EventDisplayLocation"));
        registerEntityClass<DisplayStyle>(DisplayStyleEntity);
        registerEntityClass<CalendarImage>(CalendarImageEntity);
        return true;
    }();
    Q_UNUSED(registered);
}
