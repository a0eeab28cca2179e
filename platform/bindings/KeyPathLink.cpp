#include "platform/bindings/KeyPathLink.h"

#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyedController.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/KeyChange.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"

KeyPathLink::KeyPathLink(ManagedObject *object)
{
    if (object) {
        m_object = object->weak_from_this();
        m_address = object;
    }
}

KeyPathLink::KeyPathLink(KeyedController *controller)
    : m_controller(controller)
{
    if (controller)
        m_controllerLifetime = controller->lifetime();
}

KeyPathLink KeyPathLink::fromValue(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<KeyPathLink>() ? value.value<KeyPathLink>() : KeyPathLink();
}

QVariant KeyPathLink::toValue() const
{
    return !m_object.expired() || controller() ? QVariant::fromValue(*this) : QVariant();
}

bool KeyPathLink::isAlive() const
{
    return managedObject() || controller();
}

ManagedObject *KeyPathLink::managedObject() const
{
    return !m_object.expired() && !m_address->isDeleted() ? m_address : nullptr;
}

KeyedController *KeyPathLink::controller() const
{
    return m_controller && !m_controllerLifetime.expired() ? m_controller : nullptr;
}

bool KeyPathLink::hasKey(const QString &key) const
{
    if (const ManagedObject *object = managedObject())
        return object->hasKey(key);
    if (const KeyedController *keyed = controller())
        return keyed->hasKey(key);
    return false;
}

QVariant KeyPathLink::valueForKey(const QString &key) const
{
    if (const ManagedObject *object = managedObject()) {
        const RelationshipDescription *relationship = object->entity()->relationship(key);
        if (relationship && !relationship->toMany)
            return KeyPathLink(object->objectForKey(key)).toValue();
        return object->valueForKey(key);
    }
    if (const KeyedController *keyed = controller())
        return keyed->valueForKey(key);
    return {};
}

bool KeyPathLink::setValueForKey(const QVariant &value, const QString &key) const
{
    if (ManagedObject *object = managedObject())
        return object->setBoundValue(value, key);
    if (KeyedController *keyed = controller())
        return keyed->setValueForKey(value, key);
    return false;
}

std::unique_ptr<BoundValue> KeyPathLink::bindKeyPath(const QStringList &path, const BindingOptions &options) const
{
    KeyedController *keyed = controller();
    return keyed ? keyed->bindKeyPath(path, options) : nullptr;
}

KeyObservation KeyPathLink::observeKey(const QString &key, std::function<void()> changed) const
{
    if (const std::shared_ptr<ManagedObject> object = m_object.lock()) {
        return object->observeKey(key, [changed = std::move(changed)](const KeyChange &change) {
            if (!change.prior)
                changed();
        });
    }
    if (KeyedController *keyed = controller())
        return keyed->observeKey(key, std::move(changed));
    return {};
}

KeyObservation KeyPathLink::observeDeletion(std::function<void()> changed) const
{
    // A deleted object can come back by undo: it is watched all the same.
    const std::shared_ptr<ManagedObject> object = m_object.lock();
    return object ? object->observeDeletion(std::move(changed)) : KeyObservation();
}

UndoManager *KeyPathLink::undoManager() const
{
    const ManagedObject *object = managedObject();
    return object && object->managedObjectContext() ? object->managedObjectContext()->undoManager() : nullptr;
}

QString KeyPathLink::name() const
{
    if (const std::shared_ptr<ManagedObject> object = m_object.lock())
        return object->entity() ? object->entity()->name() : QStringLiteral("an object outside any context");
    if (const KeyedController *keyed = controller())
        return keyed->controllerName();
    return QStringLiteral("nothing");
}

bool KeyPathLink::operator==(const KeyPathLink &other) const
{
    return managedObject() == other.managedObject() && controller() == other.controller();
}
