#pragma once

#include "platform/store/ObjectSet.h"

#include <QList>

// The members of a relationship that are of class T, in the relationship's order.
template<class T>
QList<T *> objectsOfClass(const ObjectSet &objects)
{
    QList<T *> result;
    result.reserve(objects.size());
    for (ManagedObject *object : objects) {
        if (auto *member = dynamic_cast<T *>(object))
            result.append(member);
    }
    return result;
}
