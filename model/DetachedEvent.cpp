#include "model/DetachedEvent.h"

#include "model/DisplayStyle.h"

DisplayStyle *DetachedEvent::displayStyle() const
{
    return dynamic_cast<DisplayStyle *>(objectForKey(QStringLiteral("displayStyle")));
}

void DetachedEvent::setDisplayStyle(DisplayStyle *style)
{
    setObjectForKey(style, QStringLiteral("displayStyle"));
}

QVariantMap DetachedEvent::dictionaryRepresentation() const
{
    QVariantMap dictionary = Event::dictionaryRepresentation();
    dictionary.insert(QStringLiteral("entityName"), QStringLiteral("DetachedEvent"));
    return dictionary;
}
