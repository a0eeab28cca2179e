/*
 * Holds one text key for each event, made of its start and case-folded title, so that a lookup is
 * a single hash search.
 */
#include "exchange/calendars/HeldEventTitles.h"

#include "model/Calendar.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "platform/store/ManagedObjectContext.h"

HeldEventTitles::HeldEventTitles(Calendar &calendar)
{
    ManagedObjectContext *context = calendar.managedObjectContext();
    // Without a context the set starts empty and knows only what add puts in.
    if (!context)
        return;
    FetchRequest request;
    request.entityName = CalendarEventEntity;
    const Event::Attributes &keys = Event::keys();
    // The stored start is used as it is, so holds and add must write a day in the same form for
    // keys to meet.
    for (const ManagedObject *event : context->executeFetchRequest(request))
        m_held.insert(key(event->value(keys.searchableTitle), event->value(keys.startDateAndTimeString)));
}

bool HeldEventTitles::holds(const QString &title, const CalendarDate &day) const
{
    return !day.isNull() && m_held.contains(key(title, day.beginningOfDay().descriptionNoTimeZone()));
}

void HeldEventTitles::add(const QString &title, const CalendarDate &day)
{
    m_held.insert(key(title, day.beginningOfDay().descriptionNoTimeZone()));
}

// The start first: a title may hold any character, a start no tab.
QString HeldEventTitles::key(const QString &title, const QString &start)
{
    return start + u'\t' + title.toCaseFolded();
}
