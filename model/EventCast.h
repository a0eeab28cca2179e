#pragma once

#include "model/Event.h"

#include <typeinfo>

// dynamic_cast<Event *> for objects that come in runs of one class, as a
// fetch or a relationship hands them out entity by entity: whether the last
// class seen is an event is kept, and the cast is made again only when the
// class changes. A long list's hundred thousand casts each cost as much as
// reading the event.
class EventCast
{
public:
    Event *operator()(ManagedObject *object)
    {
        const std::type_info *type = &typeid(*object);
        if (type != m_type) {
            m_type = type;
            m_isEvent = dynamic_cast<Event *>(object) != nullptr;
        }
        return m_isEvent ? static_cast<Event *>(object) : nullptr;
    }

private:
    const std::type_info *m_type = nullptr;
    bool m_isEvent = false;
};
