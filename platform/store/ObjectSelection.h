#pragma once

#include <QList>

#include <memory>

class ManagedObject;

// Objects the user selected, in the order chosen: the event list's events,
// the page's elements. It keeps none of them alive and never answers one
// deleted since it was selected (undo of its making included).
class ObjectSelection
{
public:
    QList<ManagedObject *> objects() const;
    bool contains(const ManagedObject *object) const;
    // Each answers whether the selection changed.
    bool set(const QList<ManagedObject *> &objects);
    bool add(ManagedObject *object);
    bool remove(const ManagedObject *object);

private:
    void prune() const;

    mutable QList<std::weak_ptr<ManagedObject>> m_objects;
};
