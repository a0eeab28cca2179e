/*
 * Registers observers and delivers posts through a registry held by shared pointer. The tokens
 * from addObserver() get it as a weak pointer, so they neither keep it alive nor need the centre
 * to outlive them.
 */
#include "platform/notify/NotificationCenter.h"

#include "platform/notify/NotificationObserverRegistry.h"

NotificationCenter::NotificationCenter()
    : m_registry(std::make_shared<NotificationObserverRegistry>())
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationObserver NotificationCenter::addObserver(const QString &name, const void *sender, Callback callback)
{
    const quint64 id = m_registry->add(name, sender, std::move(callback));
    return NotificationObserver(m_registry, name, id);
}

void NotificationCenter::post(const Notification &notification)
{
    // The registry may be changed by the callbacks, so hold on to it.
    const std::shared_ptr<NotificationObserverRegistry> registry = m_registry;
    // The list is a copy that shares the observers, so callbacks may add or remove registrations
    // without disturbing this loop.
    for (const auto &observer : registry->observersOf(notification)) {
        // Removal clears this flag on the shared observer, which is how one removed by an earlier
        // callback is passed over.
        if (observer->active)
            observer->callback(notification);
    }
}

void NotificationCenter::post(const QString &name, const void *sender, const QVariantMap &userInfo)
{
    post(Notification(name, sender, userInfo));
}
