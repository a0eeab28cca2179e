/*
 * Keeps observers in buckets by name, ordered by id, and shares them by pointer with the lists
 * given to posts. Ids rise with each registration, so they also record its order.
 */
#include "platform/notify/NotificationObserverRegistry.h"

#include <algorithm>

quint64 NotificationObserverRegistry::add(const QString &name, const void *sender, Callback callback)
{
    const quint64 id = m_nextId++;
    m_byName[name].emplace(id, std::make_shared<Observer>(Observer{sender, std::move(callback)}));
    return id;
}

void NotificationObserverRegistry::remove(const QString &name, quint64 id)
{
    // The name must be the one given to add(), since the id is looked up in that bucket alone.
    auto bucket = m_byName.find(name);
    if (bucket == m_byName.end())
        return;
    auto found = bucket->find(id);
    if (found == bucket->end())
        return;
    // Lists already handed out still hold this observer, so erasing alone would not keep a post
    // under way from calling it.
    found->second->active = false;
    bucket->erase(found);
    if (bucket->empty())
        m_byName.erase(bucket);
}

std::vector<std::shared_ptr<NotificationObserverRegistry::Observer>>
NotificationObserverRegistry::observersOf(const Notification &notification) const
{
    // The ids are carried along just for sorting: 2 and 5 from the name's bucket and 3 from the
    // bucket for every name come out as 2, 3, 5.
    std::vector<std::pair<quint64, std::shared_ptr<Observer>>> matches;
    auto collect = [&](const QString &name) {
        auto bucket = m_byName.constFind(name);
        if (bucket == m_byName.constEnd())
            return;
        for (const auto &[id, observer] : *bucket) {
            // A notification without a sender reaches only the observers registered without one.
            if (!observer->sender || observer->sender == notification.sender())
                matches.emplace_back(id, observer);
        }
    };
    collect(notification.name());
    // An empty name has already collected this bucket; doing so twice would call its observers
    // twice.
    if (!notification.name().isEmpty())
        collect(QString());

    // Both buckets are in id order; merge them into the order of registration.
    std::sort(matches.begin(), matches.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::shared_ptr<Observer>> observers;
    observers.reserve(matches.size());
    for (auto &match : matches)
        observers.push_back(std::move(match.second));
    return observers;
}
