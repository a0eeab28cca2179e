/*
 * Keeps the chosen objects in a list for their order and in a hash for look-ups, both through weak
 * pointers. Members that have gone or been deleted stay until objects() prunes them, which set()
 * also does through it. contains() asks the hash alone and so checks for itself that its entry is
 * still alive.
 */
#include "platform/store/ObjectSelection.h"

#include "platform/store/ManagedObject.h"

#include <algorithm>

namespace {

bool isSameObject(const std::weak_ptr<ManagedObject> &a, const std::weak_ptr<ManagedObject> &b)
{
    // Compares owners, not pointers: two expired pointers still differ here, where lock() would
    // give null for both.
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void ObjectSelection::forget(const Member &member) const
{
    const auto found = m_byAddress.find(member.address);
    // When A dies and B is made at its address and added, the entry is B's: dropping A must leave
    // it.
    if (found != m_byAddress.end() && isSameObject(found.value(), member.object))
        m_byAddress.erase(found);
}

void ObjectSelection::prune() const
{
    m_members.removeIf([this](const Member &member) {
        const auto object = member.object.lock();
        if (object && !object->isDeleted())
            return false;
        forget(member);
        return true;
    });
}

QList<ManagedObject *> ObjectSelection::objects() const
{
    prune();
    QList<ManagedObject *> objects;
    objects.reserve(m_members.size());
    for (const Member &member : std::as_const(m_members))
        objects.append(member.object.lock().get());
    return objects;
}

bool ObjectSelection::contains(const ManagedObject *object) const
{
    if (!object || object->isDeleted())
        return false;
    const auto found = m_byAddress.constFind(object);
    // An expired entry was left by an earlier object at this address; this one was not chosen.
    return found != m_byAddress.cend() && !found.value().expired();
}

bool ObjectSelection::set(const QList<ManagedObject *> &objects)
{
    // Imports select every event they made: thousands at once.
    QList<Member> chosen;
    chosen.reserve(objects.size());
    QHash<const ManagedObject *, std::weak_ptr<ManagedObject>> byAddress;
    byAddress.reserve(objects.size());
    for (ManagedObject *object : objects) {
        // An object given twice keeps its first place: A, B, A becomes A, B.
        if (object && !object->isDeleted() && !byAddress.contains(object)) {
            chosen.append({object, object->weak_from_this()});
            byAddress.insert(object, chosen.constLast().object);
        }
    }
    // Order counts: B, A after A, B is a change. Members already deleted are pruned first and make
    // no difference.
    const QList<ManagedObject *> current = this->objects();
    if (std::equal(chosen.cbegin(), chosen.cend(), current.cbegin(), current.cend(),
                   [](const Member &member, const ManagedObject *object) { return member.address == object; }))
        return false;
    m_members = std::move(chosen);
    m_byAddress = std::move(byAddress);
    return true;
}

bool ObjectSelection::add(ManagedObject *object)
{
    if (!object || contains(object))
        return false;
    m_members.append({object, object->weak_from_this()});
    m_byAddress.insert(object, m_members.constLast().object);
    return true;
}

bool ObjectSelection::remove(const ManagedObject *object)
{
    return m_members.removeIf([this, object](const Member &member) {
               if (member.object.lock().get() != object)
                   return false;
               forget(member);
               return true;
           })
        > 0;
}
