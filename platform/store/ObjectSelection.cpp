#include "platform/store/ObjectSelection.h"

#include "platform/store/ManagedObject.h"

#include <QSet>

void ObjectSelection::prune() const
{
    m_objects.removeIf([](const std::weak_ptr<ManagedObject> &selected) {
        const auto object = selected.lock();
        return !object || object->isDeleted();
    });
}

QList<ManagedObject *> ObjectSelection::objects() const
{
    prune();
    QList<ManagedObject *> objects;
    objects.reserve(m_objects.size());
    for (const auto &selected : m_objects)
        objects.append(selected.lock().get());
    return objects;
}

bool ObjectSelection::contains(const ManagedObject *object) const
{
    return object && objects().contains(object);
}

bool ObjectSelection::set(const QList<ManagedObject *> &objects)
{
    // Imports select every event they made: thousands at once.
    QList<ManagedObject *> chosen;
    QSet<const ManagedObject *> seen;
    seen.reserve(objects.size());
    for (ManagedObject *object : objects) {
        if (object && !object->isDeleted() && !seen.contains(object)) {
            seen.insert(object);
            chosen.append(object);
        }
    }
    if (chosen == this->objects())
        return false;
    m_objects.clear();
    for (ManagedObject *object : chosen)
        m_objects.append(object->weak_from_this());
    return true;
}

bool ObjectSelection::add(ManagedObject *object)
{
    if (!object || contains(object))
        return false;
    m_objects.append(object->weak_from_this());
    return true;
}

bool ObjectSelection::remove(const ManagedObject *object)
{
    return m_objects.removeIf([object](const std::weak_ptr<ManagedObject> &selected) {
               return selected.lock().get() == object;
           })
        > 0;
}
