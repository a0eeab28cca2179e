#pragma once

#include "platform/values/NestingCounter.h"

#include <QList>

class ManagedObject;

// What the document asks of its window's event list, which lives in a
// higher layer and installs itself on the document; a document without a
// window has none.
class EventListServices
{
public:
    virtual ~EventListServices() = default;

    // Events made outside the list (an import) join it, which then sorts
    // itself again, and become the document's selected events.
    virtual void addEvents(const QList<ManagedObject *> &events) = 0;

    // Raised while many events come or go at once (an import): the list
    // takes them in together when the event-loop turn ends, not one by one.
    NestingCounter &takingEventsTogether() { return m_takingEventsTogether; }

protected:
    bool isTakingEventsTogether() const { return m_takingEventsTogether.isRaised(); }

private:
    NestingCounter m_takingEventsTogether;
};
