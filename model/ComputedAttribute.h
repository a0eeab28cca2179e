#pragma once

#include "model/AttributeRow.h"
#include "model/OVManagedObject.h"
#include "model/UndoableChange.h"
#include "platform/store/EntityDescription.h"

#include <functional>

// A value the entity works out from its stored attributes (an event's start
// from its date string) and sets through a setter of its own. It has no slot
// the generic code could read: only its setter and what it takes part in are
// declared. The model may declare the key, as transient.
template<class Entity, class T>
class ComputedAttribute final : public AttributeKey, public AttributeRow
{
public:
    using AttributeKey::name;

    template<class Parameter>
    ComputedAttribute(AttributeTable *table, const char *name, void (Entity::*setter)(Parameter),
                      const char *undoActionName, AttributeUse use = AttributeUse::Plain)
        : AttributeKey(QString::fromLatin1(name))
        , AttributeRow(table, *this, *this, undoActionName, use, copyKeyKindOf<T>())
        , m_setter([setter](Entity &entity, const T &value) { (entity.*setter)(value); })
    {
    }

    // Puts `old` back through the setter; nothing once the object is gone.
    UndoManager::Action restoring(Entity &entity, T old) const
    {
        return UndoableChange::callOn(entity, [this, old](Entity &self) { m_setter(self, old); });
    }

    void applyCopiedValue(OVManagedObject &object, const QVariant &value) const override
    {
        m_setter(static_cast<Entity &>(object), value.value<T>());
    }

    bool setBoundValue(OVManagedObject &object, const QVariant &value) const override
    {
        QVariant checked = value;
        if (!acceptBoundValue(copyKind(), QMetaType::fromType<T>(), checked) || !object.validateValueForKey(checked, name()))
            return false;
        m_setter(static_cast<Entity &>(object), checked.value<T>());
        return true;
    }

    QStringList problemsWith(const EntityDescription &entity) const override
    {
        if (!entity.attribute(name()))
            return {};
        const QString problem = attributeProblem(entity, name(), nullptr, Storage::Transient);
        return problem.isEmpty() ? QStringList() : QStringList{problem};
    }

private:
    std::function<void(Entity &, const T &)> m_setter;
};
