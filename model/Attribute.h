#pragma once

#include "model/AttributeRow.h"
#include "model/OVManagedObject.h"
#include "model/UndoableChange.h"
#include "platform/store/TypedAttributeKey.h"

#include <functional>

// A stored attribute of an entity, read and written with the value type T
// through its key (ManagedObject::value() and setValue(), and
// OVManagedObject::setUndoably() for a setter that is one undo step). The
// setter given is the entity's own: undo calls it with the old value, and
// dictionaries are read through it.
template<class Entity, class T>
class Attribute final : public TypedAttributeKey<T>, public AttributeRow
{
public:
    using AttributeKey::name;

    Attribute(AttributeTable *table, const char *name, AttributeUse use = AttributeUse::Plain)
        : TypedAttributeKey<T>(QString::fromLatin1(name))
        , AttributeRow(table, *this, *this, nullptr, use, copyKeyKindOf<T>())
    {
    }

    template<class Parameter>
    Attribute(AttributeTable *table, const char *name, void (Entity::*setter)(Parameter), const char *undoActionName,
              AttributeUse use = AttributeUse::Plain)
        : TypedAttributeKey<T>(QString::fromLatin1(name))
        , AttributeRow(table, *this, *this, undoActionName, use, copyKeyKindOf<T>())
        , m_setter([setter](Entity &entity, const T &value) { (entity.*setter)(value); })
    {
    }

    // Puts `old` back through the setter, or as one undo step of its own
    // when the row has none; nothing once the object is gone.
    UndoManager::Action restoring(Entity &entity, T old) const
    {
        return UndoableChange::callOn(entity, [this, old](Entity &self) {
            if (m_setter)
                m_setter(self, old);
            else
                self.setUndoably(*this, old);
        });
    }

    void applyCopiedValue(OVManagedObject &object, const QVariant &value) const override
    {
        if (m_setter)
            m_setter(static_cast<Entity &>(object), value.isValid() ? AttributeValue<T>::read(value) : T());
        else
            object.setValueForKey(value, *this);
    }

    bool setBoundValue(OVManagedObject &object, const QVariant &value) const override
    {
        QVariant checked = value;
        if (!acceptBoundValue(copyKind(), QMetaType::fromType<T>(), checked) || !object.validateValueForKey(checked, name()))
            return false;
        auto &entity = static_cast<Entity &>(object);
        const T typed = AttributeValue<T>::read(checked);
        if (m_setter)
            m_setter(entity, typed);
        else
            entity.setUndoably(*this, typed);
        return true;
    }

    QStringList problemsWith(const EntityDescription &entity) const override
    {
        const QString problem = attributeProblem(entity, name(), &AttributeValue<T>::holdsType, Storage::Either);
        return problem.isEmpty() ? QStringList() : QStringList{problem};
    }

private:
    std::function<void(Entity &, const T &)> m_setter;
};
