#include "model/DetachedEvent.h"

#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/EventFactoryLook.h"
#include "model/EventLookRelationships.h"
#include "model/ModelConstants.h"

namespace {

const QString DetachedDisplayStyleKey = QStringLiteral("displayStyle");
const QString DetachedParentEventKey = QStringLiteral("parentEvent");

} // namespace

DisplayStyle *DetachedEvent::displayStyle() const
{
    return dynamic_cast<DisplayStyle *>(objectForKey(DetachedDisplayStyleKey));
}

void DetachedEvent::setDisplayStyle(DisplayStyle *style)
{
    setObjectForKey(style, DetachedDisplayStyleKey);
}

CalendarEvent *DetachedEvent::parentEvent() const
{
    return dynamic_cast<CalendarEvent *>(objectForKey(DetachedParentEventKey));
}

void DetachedEvent::setParentEvent(CalendarEvent *master)
{
    setObjectForKey(master, DetachedParentEventKey);
}

void DetachedEvent::setupAfterInsertSpanning(const EventSpan &span)
{
    Event::setupAfterInsertSpanning(span);
    displayStyleInsertedWhenMissing(*this);
    if (auto *picture = dynamic_cast<CalendarImage *>(image())) {
        const auto noOwnNames = picture->suppressingCustomUndoActionNames();
        picture->setImageMode(CalendarImage::FreeMode);
    }
}

void DetachedEvent::setFactoryAppearance()
{
    const auto noOwnNames = suppressingCustomUndoActionNames();
    Event::setFactoryAppearance();
    if (allDay())
        setFactoryAllDayEventAppearance();
    else
        setFactoryTimedEventAppearance();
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
        const auto noOwnNames = style->suppressingCustomUndoActionNames();
        EventFactoryLook::fromSettings().applyTo(*style);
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
    dictionary.insert(EntityNameKey, QStringLiteral("DetachedEvent"));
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
    // Live afterwards, whatever it was before: a read event is the user's.
    setUserVerifyBeforeChanges(true);
    return read;
}

void DetachedEvent::setRelationshipsFromDictionaryRep(const QVariantMap &relationships)
{
    readLookRelationships(*this, relationships);
}
