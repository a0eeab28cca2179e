#include "elements/items/EventDisplay.h"

#include "model/Event.h"

namespace {

const QString EventKey = QStringLiteral("event");

} // namespace

Event *EventDisplay::event() const
{
    return dynamic_cast<Event *>(objectForKey(EventKey));
}

void EventDisplay::setEvent(Event *event)
{
    setObjectForKey(event, EventKey);
}
