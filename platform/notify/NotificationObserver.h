#pragma once

#include <QString>

#include <memory>

class NotificationObserverRegistry;

// Proof of one registration with a NotificationCenter; the registration ends
// when the token is destroyed or reset. Outliving the centre is harmless.
class [[nodiscard]] NotificationObserver
{
public:
    NotificationObserver() = default;
    NotificationObserver(std::weak_ptr<NotificationObserverRegistry> registry, QString name, quint64 id);
    ~NotificationObserver();

    NotificationObserver(NotificationObserver &&other) noexcept;
    NotificationObserver &operator=(NotificationObserver &&other) noexcept;
    NotificationObserver(const NotificationObserver &) = delete;
    NotificationObserver &operator=(const NotificationObserver &) = delete;

    // Ends the registration now; the callback is not called again, not even
    // by a post that is under way.
    void reset();
    bool isActive() const;

private:
    std::weak_ptr<NotificationObserverRegistry> m_registry;
    QString m_name;
    quint64 m_id = 0;
};
