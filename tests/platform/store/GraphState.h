/*
 * Turns a context's object graph into text that can be compared as one string. Each registered
 * object becomes a line: its URI, then name=value parts for attributes, then name=URI,URI parts
 * for relationships. Targets and finished lines are sorted, so neither membership order nor
 * registration order shows in the result.
 */
#pragma once

#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"

#include <QStringList>

// Every registered object with its values and relationships, order-free.
inline QString graphState(const ManagedObjectContext &context)
{
    QStringList objects;
    for (const ManagedObject *object : context.registeredObjects()) {
        QStringList parts{object->objectURI()};
        for (const AttributeDescription *attribute : object->entity()->attributes())
            parts << attribute->name + QLatin1Char('=') + object->primitiveValueForKey(attribute->name).toString();
        for (const RelationshipDescription *relationship : object->entity()->relationships()) {
            QStringList targets;
            // A to-one relationship with no target still adds its name with nothing after the
            // equals sign.
            if (relationship->toMany) {
                for (const ManagedObject *target : object->objectsForKey(relationship->name))
                    targets << target->objectURI();
            } else if (const ManagedObject *target = object->objectForKey(relationship->name)) {
                targets << target->objectURI();
            }
            targets.sort();
            parts << relationship->name + QLatin1Char('=') + targets.join(QLatin1Char(','));
        }
        objects << parts.join(QLatin1Char(' '));
    }
    // Lines begin with the object's URI, so this sorts by URI.
    objects.sort();
    return objects.join(QLatin1Char('\n'));
}
