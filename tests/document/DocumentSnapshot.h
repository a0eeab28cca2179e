#pragma once

#include "document/CalendarDocument.h"
#include "document/LayoutIntervalPage.h"
#include "elements/items/DisplayItem.h"
#include "model/OVManagedObjectContext.h"
#include "support/StoredValues.h"

#include <functional>
#include <map>

// Every stored value and link of the document's objects of the entities
// `included` chooses, by object, and each page's stacking order by guid: what
// saving and reopening must bring back exactly.
inline std::map<QString, std::string>
documentSnapshot(CalendarDocument &document,
                 const std::function<bool(const ManagedObjectContext &, const EntityDescription &)> &included)
{
    const ManagedObjectContext &context = *document.managedObjectContext();
    std::map<QString, std::string> objects;
    for (const ManagedObject *object : context.registeredObjects()) {
        const EntityDescription *entity = object->entity();
        if (!included(context, *entity))
            continue;
        QStringList lines{entity->name()};
        for (const AttributeDescription *attribute : entity->attributes()) {
            if (!attribute->transient)
                lines << attribute->name + QLatin1Char('=') + storedValueText(object->primitiveValueForKey(attribute->name));
        }
        for (const RelationshipDescription *relationship : entity->relationships()) {
            QStringList targets;
            if (relationship->toMany) {
                for (const ManagedObject *target : object->objectsForKey(relationship->name))
                    targets << target->objectURI();
                targets.sort();
            } else if (const ManagedObject *target = object->objectForKey(relationship->name)) {
                targets << target->objectURI();
            }
            lines << relationship->name + QLatin1Char('>') + targets.join(QLatin1Char(' '));
        }
        if (const auto *page = dynamic_cast<const LayoutIntervalPage *>(object)) {
            QStringList order;
            for (const DisplayItem *item : page->arrangedDisplayItems())
                order << item->guid();
            lines << QStringLiteral("stacking ") + order.join(QLatin1Char(' '));
        }
        objects[object->objectURI()] = lines.join(QLatin1Char('\n')).toStdString();
    }
    return objects;
}
