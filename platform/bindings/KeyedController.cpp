#include "platform/bindings/KeyedController.h"

#include "platform/PlatformLog.h"
#include "platform/bindings/BoundValue.h"
#include "platform/store/KeyChange.h"

bool KeyedController::setValueForKey(const QVariant &, const QString &key)
{
    qCWarning(platformLog, "KeyedController::setValueForKey: %s does not take \"%s\"", qPrintable(controllerName()),
              qPrintable(key));
    return false;
}

std::unique_ptr<BoundValue> KeyedController::bindKeyPath(const QStringList &, const BindingOptions &) const
{
    return nullptr;
}

KeyObservation KeyedController::observeKey(const QString &key, std::function<void()> changed) const
{
    const int id = m_observers->add(key, [changed = std::move(changed)](const KeyChange &) { changed(); });
    return KeyObservation(m_observers, id);
}

void KeyedController::didChangeValueForKey(const QString &key)
{
    KeyChange change;
    change.key = key;
    // Keep the list alive even if an observer ends the controller.
    const std::shared_ptr<KeyObserverList> observers = m_observers;
    observers->notify(change);
}
