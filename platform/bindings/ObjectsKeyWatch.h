#pragma once

#include "platform/store/KeyObservation.h"

#include <QList>

#include <memory>
#include <vector>

class KeyPathLink;
class ManagedObject;

// Every key of many managed objects (a selection's), observed once for each
// object and handed on to any number of observers of some keys: the bindings
// of a panel that each read one key off thousands of selected events share
// one observation of each event rather than making one apiece.
class ObjectsKeyWatch
{
public:
    explicit ObjectsKeyWatch(const QList<KeyPathLink> &objects);
    // Deleted objects are passed over, as dead links are.
    explicit ObjectsKeyWatch(const QList<ManagedObject *> &objects);
    ObjectsKeyWatch(const ObjectsKeyWatch &) = delete;
    ObjectsKeyWatch &operator=(const ObjectsKeyWatch &) = delete;

    // Told of those keys' changes on any of the objects, with the object
    // changed; the empty key stands for an object's deletion.
    [[nodiscard]] KeyObservation observeKeys(const QStringList &keys, const KeyObserverList::SharedCallback &callback);

private:
    // Hands each object's change on to the observers of its key.
    KeyObserverList::SharedCallback handOn() const;
    void watch(ManagedObject &object, const KeyObserverList::SharedCallback &handOn);

    std::shared_ptr<KeyObserverList> m_observers = std::make_shared<KeyObserverList>();
    std::vector<KeyObservation> m_objectObservations;
};
