#pragma once

#include "elements/items/DisplayItem.h"

class Event;

// A box on the page bound to one event (entity "EventDisplay"). It is never
// copied nor saved into templates: its dictionary form is empty.
class EventDisplay : public DisplayItem
{
public:
    // Changed without an undo step of its own.
    Event *event() const;
    void setEvent(Event *event);

    QVariantMap dictionaryRepresentation() const override { return {}; }
};
