#include "platform/bindings/ObjectsKeyWatch.h"

#include "platform/bindings/KeyPathLink.h"
#include "platform/store/ManagedObject.h"

ObjectsKeyWatch::ObjectsKeyWatch(const QList<KeyPathLink> &objects)
{
    // The observers may end the watch from their callback: the list they
    // are in stays alive while it tells them.
    const auto handOn = std::make_shared<const KeyObserverList::Callback>(
        [observers = std::weak_ptr<KeyObserverList>(m_observers)](const KeyChange &change) {
            if (const std::shared_ptr<KeyObserverList> alive = observers.lock())
                alive->notify(change);
        });
    m_objectObservations.reserve(size_t(objects.size()));
    for (const KeyPathLink &link : objects)
        if (ManagedObject *object = link.managedObject())
            m_objectObservations.push_back(object->observeEveryKey(handOn));
}

KeyObservation ObjectsKeyWatch::observeKeys(const QStringList &keys, const KeyObserverList::SharedCallback &callback)
{
    return KeyObservation(m_observers, m_observers->add(keys, callback));
}
