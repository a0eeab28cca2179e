#pragma once

#include <QList>

class ManagedObject;

// Before events go, the user is asked when a repeating series is among them
// (its occurrences alone ask nothing: they come back with their series).
// The singular or plural wording follows the count of all the events given.
class EventRemovalQuestion
{
public:
    // Whether to go on; true when there was nothing to ask.
    static bool shouldRemoveEvents(const QList<ManagedObject *> &events);
};
