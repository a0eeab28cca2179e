#pragma once

#include "platform/store/KeyObservation.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class BoundValue;
struct BindingOptions;

// Our own controllers as links of a key path (the document, a selection
// controller, the user settings): keys read, written and observed by name,
// beside the managed objects' own. A key whose value is the next object of a
// path answers it as a KeyPathLink.
//
// A controller tells the observers of a key itself (didChangeValueForKey).
// Observations and links stay safe when the controller goes first.
class KeyedController
{
public:
    KeyedController() = default;
    KeyedController(const KeyedController &) = delete;
    KeyedController &operator=(const KeyedController &) = delete;
    virtual ~KeyedController() = default;

    virtual bool hasKey(const QString &key) const = 0;
    virtual QVariant valueForKey(const QString &key) const = 0;
    // The base takes no value: the keys of most controllers are read only.
    // Answers whether the value was taken.
    virtual bool setValueForKey(const QVariant &value, const QString &key);
    // A controller that answers a whole remaining path itself (the objects
    // of a selection, each read along the rest of the path) makes its bound
    // value for `path`; null when the path goes on key by key.
    virtual std::unique_ptr<BoundValue> bindKeyPath(const QStringList &path, const BindingOptions &options) const;
    // What the controller is called in log lines.
    virtual QString controllerName() const = 0;

    // `changed` is told after each change of the key.
    [[nodiscard]] KeyObservation observeKey(const QString &key, std::function<void()> changed) const;
    // Expires with the controller.
    std::weak_ptr<const void> lifetime() const { return m_observers; }

protected:
    void didChangeValueForKey(const QString &key);

private:
    std::shared_ptr<KeyObserverList> m_observers = std::make_shared<KeyObserverList>();
};
