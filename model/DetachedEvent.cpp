#include "model/DetachedEvent.h"

#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/EventFactoryLook.h"
#include "model/EventLookRelationships.h"

DisplayStyle *DetachedEvent::displayStyle() const
{
    return dynamic_cast<DisplayStyle *>(objectForKey(QStringLiteral("displayStyle")));
}

void DetachedEvent::setDisplayStyle(DisplayStyle *style)
{
    setObjectForKey(style, QStringLiteral("displayStyle"));
}

CalendarEvent *DetachedEvent::parentEvent() const
{
    return dynamic_cast<CalendarEvent *>(objectForKey(QStringLiteral("parentEvent")));
}

void DetachedEvent::setParentEvent(CalendarEvent *master)
{
    setObjectForKey(master, QStringLiteral("parentEvent"));
}

void DetachedEvent::setupAfterInsert()
{
    Event::setupAfterInsert();
    displayStyleInsertedWhenMissing(*this);
    if (auto *picture = dynamic_cast<CalendarImage *>(image())) {
        picture->suppressCustomUndoActionNames();
        picture->setImageMode(CalendarImage::FreeMode);
        picture->unsuppressCustomUndoActionNames();
    }
}

void DetachedEvent::setFactoryAppearance()
{
    suppressCustomUndoActionNames();
    Event::setFactoryAppearance();
    if (allDay())
        setFactoryAllDayEventAppearance();
    else
        setFactoryTimedEventAppearance();
    unsuppressCustomUndoActionNames();
}

void DetachedEvent::setFactoryAllDayEventAppearance()
{
    applyFactoryStyle();
}

void DetachedEvent::setFactoryTimedEventAppearance()
{
    applyFactoryStyle();
}

void DetachedEvent::applyFactoryStyle()
{
    if (DisplayStyle *style = displayStyle()) {
        style->suppressCustomUndoActionNames();
        EventFactoryLook::fromSettings().applyTo(*style);
        style->unsuppressCustomUndoActionNames();
    }
    setShadowEnabled(true);
}

QVariantMap DetachedEvent::defaultAppearanceDictionary() const
{
    return appearanceWithDisplayStyle(Event::defaultAppearanceDictionary(), displayStyle());
}

QVariantMap DetachedEvent::dictionaryRepresentation() const
{
    QVariantMap dictionary = Event::dictionaryRepresentation();
    dictionary.insert(QStringLiteral("entityName"), QStringLiteral("DetachedEvent"));
    return dictionary;
}

QVariantMap DetachedEvent::dictionaryRepOfRelationships() const
{
    return relationshipsWithLook(Event::dictionaryRepOfRelationships(), *this);
}

bool DetachedEvent::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    setUserVerifyBeforeChanges(false);
    const bool read = Event::setFromDictionaryRepresentation(dictionary);
    setUserVerifyBeforeChanges(true);
    return read;
}

void DetachedEvent::setRelationshipsFromDictionaryRep(const QVariantMap &relationships)
{
    readLookRelationships(*this, relationships);
}
