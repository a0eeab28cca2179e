#pragma once

#include "platform/notify/Notification.h"
#include "platform/notify/NotificationObserver.h"

#include <functional>
#include <memory>

class NotificationObserverRegistry;

// Delivers notifications synchronously to the observers registered for their
// name and sender. Main thread only; other threads go through
// NotificationQueue::enqueueFromAnyThread.
//
// Observers may be added or removed from inside a callback: a post calls the
// observers registered when it began, minus those removed meanwhile.
class NotificationCenter
{
public:
    using Callback = std::function<void(const Notification &)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    static NotificationCenter &defaultCenter();

    // An empty name observes every name, a null sender every sender.
    NotificationObserver addObserver(const QString &name, const void *sender, Callback callback);

    void post(const Notification &notification);
    void post(const QString &name, const void *sender = nullptr, const QVariantMap &userInfo = {});

private:
    std::shared_ptr<NotificationObserverRegistry> m_registry;
};
