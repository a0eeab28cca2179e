#pragma once

#include "platform/store/ObjectSet.h"

#include <QList>

// The members of a relationship (or of a list of objects) that are of class
// T, in their order.
template<class T, class Objects>
QList<T *> objectsOfClass(const Objects &objects)
{
    QList<T *> result;
    result.reserve(objects.size());
    for (ManagedObject *object : objects) {
        if (auto *member = dynamic_cast<T *>(object))
            result.append(member);
    }
    return result;
}
