#pragma once

#include "platform/store/KeyObservation.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class BoundValue;
class KeyedController;
class ManagedObject;
class UndoManager;
struct BindingOptions;

// One object a key path passes through: a managed object or one of our
// keyed controllers. It keeps neither alive; once the object is gone, or a
// managed object is deleted, the link is dead and answers nothing. Links
// travel in QVariants, which is how a key answers the next object of a path.
class KeyPathLink
{
public:
    KeyPathLink() = default;
    explicit KeyPathLink(ManagedObject *object);
    explicit KeyPathLink(KeyedController *controller);

    // The link a value holds; a dead link for any other value.
    static KeyPathLink fromValue(const QVariant &value);
    // The link as a value; null once the object is gone. A deleted object
    // still travels, so that a path can watch for its deletion's undo.
    QVariant toValue() const;

    bool isAlive() const;
    ManagedObject *managedObject() const;
    KeyedController *controller() const;

    bool hasKey(const QString &key) const;
    // A to-one relationship answers its object as a link.
    QVariant valueForKey(const QString &key) const;
    bool setValueForKey(const QVariant &value, const QString &key) const;
    std::unique_ptr<BoundValue> bindKeyPath(const QStringList &path, const BindingOptions &options) const;
    // `changed` is told after each change of the key (and, for a managed
    // object, after it is deleted or brought back).
    [[nodiscard]] KeyObservation observeKey(const QString &key, std::function<void()> changed) const;
    [[nodiscard]] KeyObservation observeDeletion(std::function<void()> changed) const;
    // The undo history a change of the object goes to; null for controllers.
    UndoManager *undoManager() const;
    // The entity or controller name, for log lines.
    QString name() const;

    bool operator==(const KeyPathLink &other) const;

private:
    // Alive while the object is, without keeping it.
    std::weak_ptr<ManagedObject> m_object;
    // The same object, used only while m_object has not expired: a selection
    // of thousands is checked alive by every binding that follows it, and
    // locking each weak pointer would cost two atomic counts apiece.
    ManagedObject *m_address = nullptr;
    KeyedController *m_controller = nullptr;
    std::weak_ptr<const void> m_controllerLifetime;
};

Q_DECLARE_METATYPE(KeyPathLink)
