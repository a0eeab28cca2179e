#pragma once

#include "model/AttributeTable.h"
#include "platform/store/ManagedObjectClassRegistry.h"

#include <QString>

// Stops the program when `table` does not fit the entity of the program's
// model: a mistyped key would otherwise read as nothing from then on,
// silently.
void checkAttributeTable(const AttributeTable &table, const QString &entityName);

// Makes T the class of the entity, and T's attribute table (T::keys()) the
// entity's, checked against the model.
template<class T>
void registerEntityClass(const QString &entityName)
{
    ManagedObjectClassRegistry::registerClass<T>(entityName);
    AttributeTable::registerForEntity(entityName, T::keys());
    checkAttributeTable(T::keys(), entityName);
}
