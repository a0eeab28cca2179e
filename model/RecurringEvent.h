#pragma once

#include "model/Event.h"

// A generated occurrence of a series; made afresh whenever the series is.
class RecurringEvent : public Event
{
public:
    int type() const override { return RecurringEventType; }
};
