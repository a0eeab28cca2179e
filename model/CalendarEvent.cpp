#include "model/CalendarEvent.h"

#include "model/DisplayStyle.h"
#include "platform/store/ManagedObjectContext.h"

DisplayStyle *CalendarEvent::displayStyle() const
{
    return dynamic_cast<DisplayStyle *>(objectForKey(QStringLiteral("displayStyle")));
}

void CalendarEvent::setDisplayStyle(DisplayStyle *style)
{
    setObjectForKey(style, QStringLiteral("displayStyle"));
}

void CalendarEvent::insertMissingDisplayStyle()
{
    if (displayStyle() || !managedObjectContext())
        return;
    setDisplayStyle(managedObjectContext()->insertNewObject<DisplayStyle>(QStringLiteral("DisplayStyle")));
}

void CalendarEvent::minimalSetupAfterInsert()
{
    Event::minimalSetupAfterInsert();
    insertMissingDisplayStyle();
}

void CalendarEvent::setupAfterInsert()
{
    Event::setupAfterInsert();
    suppressCustomUndoActionNames();
    insertMissingDisplayStyle();
    setUserVerifyBeforeChanges(true);
    unsuppressCustomUndoActionNames();
}

void CalendarEvent::awakeFromFetch()
{
    Event::awakeFromFetch();
    setUserVerifyBeforeChanges(true);
}

QVariantMap CalendarEvent::dictionaryRepresentation() const
{
    QVariantMap dictionary = Event::dictionaryRepresentation();
    dictionary.insert(QStringLiteral("entityName"), QStringLiteral("CalendarEvent"));
    return dictionary;
}
