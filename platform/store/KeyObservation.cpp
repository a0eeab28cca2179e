#include "platform/store/KeyObservation.h"

#include <algorithm>

int KeyObserverList::add(const QString &key, Callback callback)
{
    const int id = m_nextId++;
    m_entries.push_back({id, key, std::make_shared<Callback>(std::move(callback))});
    return id;
}

void KeyObserverList::remove(int id)
{
    std::erase_if(m_entries, [id](const Entry &entry) { return entry.id == id; });
}

bool KeyObserverList::observes(const QString &key) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) { return entry.key == key; });
}

void KeyObserverList::notify(const KeyChange &change) const
{
    // Observers may stop observing (or start) from their callback: call a
    // snapshot, keeping each callback alive while it runs.
    std::vector<std::shared_ptr<Callback>> callbacks;
    for (const Entry &entry : m_entries) {
        if (entry.key == change.key)
            callbacks.push_back(entry.callback);
    }
    for (const auto &callback : callbacks)
        (*callback)(change);
}

KeyObservation::KeyObservation(KeyObservation &&other) noexcept
    : m_list(std::move(other.m_list)), m_id(other.m_id)
{
    other.m_id = 0;
}

KeyObservation &KeyObservation::operator=(KeyObservation &&other) noexcept
{
    if (this != &other) {
        reset();
        m_list = std::move(other.m_list);
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void KeyObservation::reset()
{
    if (auto list = m_list.lock())
        list->remove(m_id);
    m_list.reset();
    m_id = 0;
}
