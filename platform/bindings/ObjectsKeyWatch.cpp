/*
 * Registers one shared callback with every managed object it is given and passes what they report
 * to a single observer list. The constructors fill the object side once, and no object is added
 * afterwards; observeKeys() only adds to the list, at any time.
 */
#include "platform/bindings/ObjectsKeyWatch.h"

#include "platform/bindings/KeyPathLink.h"
#include "platform/store/ManagedObject.h"

ObjectsKeyWatch::ObjectsKeyWatch(const QList<KeyPathLink> &objects)
{
    // All objects share this one callback, so watching 5000 of them makes 5000 observations but a
    // single closure.
    const KeyObserverList::SharedCallback tellObservers = handOn();
    m_objectObservations.reserve(size_t(objects.size()));
    for (const KeyPathLink &link : objects)
        if (ManagedObject *object = link.managedObject())
            watch(*object, tellObservers);
}

ObjectsKeyWatch::ObjectsKeyWatch(const QList<ManagedObject *> &objects)
{
    const KeyObserverList::SharedCallback tellObservers = handOn();
    m_objectObservations.reserve(size_t(objects.size()));
    for (ManagedObject *object : objects)
        if (object && !object->isDeleted())
            watch(*object, tellObservers);
}

KeyObserverList::SharedCallback ObjectsKeyWatch::handOn() const
{
    // The observers may end the watch from their callback: the list they
    // are in stays alive while it tells them.
    return std::make_shared<const KeyObserverList::Callback>(
        [observers = std::weak_ptr<KeyObserverList>(m_observers)](const KeyChange &change) {
            // The callback holds the list weakly, so it doesn't keep the list alive by itself, and
            // a change that comes after the list is gone does nothing.
            if (const std::shared_ptr<KeyObserverList> alive = observers.lock())
                alive->notify(change);
        });
}

void ObjectsKeyWatch::watch(ManagedObject &object, const KeyObserverList::SharedCallback &handOn)
{
    m_objectObservations.push_back(object.observeEveryKey(handOn));
}

KeyObservation ObjectsKeyWatch::observeKeys(const QStringList &keys, const KeyObserverList::SharedCallback &callback)
{
    // No object is touched here: a further observer costs one entry in the list, however many
    // objects are watched.
    return KeyObservation(m_observers, m_observers->add(keys, callback));
}
