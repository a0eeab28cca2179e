#pragma once

#include "elements/items/DisplayItem.h"

class Event;

// A box on the page bound to one event (entity "EventDisplay"). It is never
// copied nor saved into templates: it has no dictionary form.
class EventDisplay : public DisplayItem
{
public:
    // Changed without an undo step of its own.
    Event *event() const;
    void setEvent(Event *event);

    std::optional<QVariantMap> dictionaryRepresentation() override { return std::nullopt; }
};
