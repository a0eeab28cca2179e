#pragma once

#include "platform/notify/Notification.h"

#include <QHash>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The observers of one NotificationCenter, filed by the name they observe so
// that a post only looks at the observers of its own name and of every name.
class NotificationObserverRegistry
{
public:
    using Callback = std::function<void(const Notification &)>;

    struct Observer
    {
        const void *sender;
        Callback callback;
        bool active = true;
    };

    quint64 add(const QString &name, const void *sender, Callback callback);
    void remove(const QString &name, quint64 id);

    // The observers of the notification in the order they were added. The
    // shared pointers keep a callback alive while it runs even if its
    // observer is removed by the callback itself.
    std::vector<std::shared_ptr<Observer>> observersOf(const Notification &notification) const;

private:
    using ObserversById = std::map<quint64, std::shared_ptr<Observer>>;
    QHash<QString, ObserversById> m_byName; // the empty name holds observers of every name
    quint64 m_nextId = 1;
};
