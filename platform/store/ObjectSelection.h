#pragma once

#include <QHash>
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
    // Without a pass over the selection: a grid asks for each event it draws.
    bool contains(const ManagedObject *object) const;
    // Each answers whether the selection changed.
    bool set(const QList<ManagedObject *> &objects);
    bool add(ManagedObject *object);
    bool remove(const ManagedObject *object);

private:
    struct Member
    {
        const ManagedObject *address;
        std::weak_ptr<ManagedObject> object;
    };
    void prune() const;
    void forget(const Member &member) const;

    mutable QList<Member> m_members;
    // The same objects by address. An object gone may have left its address
    // to a newer one, which its expired pointer tells apart.
    mutable QHash<const ManagedObject *, std::weak_ptr<ManagedObject>> m_byAddress;
};
