#pragma once

#include "model/AttributeUse.h"

#include <QStringList>
#include <QVariantMap>

class Event;
class OVManagedObjectContext;

// The dictionary form in which events travel between documents, templates and
// the clipboard: {"internal": the values of the copied rows, a missing one
// null; "relationships": what the kinds of event add; "entityName": the kind
// to make, written by the kinds that can be pasted}.
//
// Reading one is one undo step and counts as creating the event: the start
// does not drag the end along, an early end stays, and the event's setters
// leave their record to the store's change tracking.
class EventDictionaryForm
{
public:
    static QVariantMap write(const Event &event);
    // The same with the given relationships in place of the event's own.
    static QVariantMap write(const Event &event, const QVariantMap &relationships);
    // Takes the values of the rows with `use`, then the relationships. A
    // dictionary that is no event's (another entity named, parts of the wrong
    // type) is refused: false, and nothing changed.
    static bool read(Event &event, const QVariantMap &dictionary, AttributeUse use);
    // Whether the parts `read` takes have the shape it reads, so a caller can
    // check a whole set of dictionaries before reading any.
    static bool hasReadableParts(const QVariantMap &dictionary);
    // Inserts the entity a pasted dictionary names ("CalendarEvent" or
    // "DetachedEvent") and fills it; null for any other name, or when the
    // dictionary is refused (nothing is left inserted then).
    static Event *insert(const QVariantMap &dictionary, OVManagedObjectContext *context);

    // The event's values of `keys`, read as its users read them.
    static QVariantMap valuesForKeys(const Event &event, const QStringList &keys);
};
