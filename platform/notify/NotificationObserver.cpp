/*
 * Ties one registration to a move-only token that finds its registry through a weak pointer.
 * Moving hands the registration on and leaves the source with id 0, so that just one token ends
 * it.
 */
#include "platform/notify/NotificationObserver.h"

#include "platform/notify/NotificationObserverRegistry.h"

#include <utility>

NotificationObserver::NotificationObserver(std::weak_ptr<NotificationObserverRegistry> registry, QString name,
                                           quint64 id)
    : m_registry(std::move(registry))
    , m_name(std::move(name))
    , m_id(id)
{
}

NotificationObserver::~NotificationObserver()
{
    reset();
}

NotificationObserver::NotificationObserver(NotificationObserver &&other) noexcept
    : m_registry(std::move(other.m_registry))
    , m_name(std::move(other.m_name))
    , m_id(std::exchange(other.m_id, 0))
{
    other.m_registry.reset();
}

NotificationObserver &NotificationObserver::operator=(NotificationObserver &&other) noexcept
{
    if (this != &other) {
        // The registration held so far must end before its name and id are overwritten, or this
        // token could no longer remove it.
        reset();
        m_registry = std::move(other.m_registry);
        other.m_registry.reset();
        m_name = std::move(other.m_name);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void NotificationObserver::reset()
{
    // lock() gives null once the registry is gone, and otherwise keeps it alive during the
    // removal. A second reset finds no registry and does nothing.
    if (auto registry = m_registry.lock())
        registry->remove(m_name, m_id);
    m_registry.reset();
    m_id = 0;
}

bool NotificationObserver::isActive() const
{
    return m_id != 0 && !m_registry.expired();
}
