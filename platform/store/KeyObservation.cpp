/*
 * Keeps callbacks under the keys they observe and calls those that match a change. Adding hands
 * out an id, and a KeyObservation pairs that id with a weak pointer to the list, so ending it
 * touches the list only while that still exists.
 */
#include "platform/store/KeyObservation.h"

#include <QVarLengthArray>

#include <algorithm>

int KeyObserverList::add(const QString &key, Callback callback)
{
    return add(key, std::make_shared<const Callback>(std::move(callback)));
}

int KeyObserverList::add(const QString &key, SharedCallback callback)
{
    const int id = m_nextId++;
    m_entries.push_back({id, key, std::move(callback)});
    return id;
}

int KeyObserverList::add(const QStringList &keys, const SharedCallback &callback)
{
    // One id for all the entries, so that a single remove() ends them together.
    const int id = m_nextId++;
    // Room for all the keys at once, still growing geometrically.
    const size_t needed = m_entries.size() + size_t(keys.size());
    // Reserving just what is needed would reallocate on every call: with a capacity of 8 and 9
    // needed, 16 are reserved.
    if (needed > m_entries.capacity())
        m_entries.reserve(std::max(needed, 2 * m_entries.capacity()));
    for (const QString &key : keys)
        m_entries.push_back({id, key, callback});
    return id;
}

int KeyObserverList::addEveryKey(SharedCallback callback)
{
    const int id = m_nextId++;
    m_entries.push_back({id, QString(), std::move(callback), true});
    return id;
}

void KeyObserverList::remove(int id)
{
    std::erase_if(m_entries, [id](const Entry &entry) { return entry.id == id; });
}

bool KeyObserverList::observes(const QString &key) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) { return entry.matches(key); });
}

void KeyObserverList::notify(const KeyChange &change) const
{
    // Observers may stop observing (or start) from their callback: call a
    // snapshot, keeping each callback alive while it runs.
    QVarLengthArray<SharedCallback, 4> callbacks;
    // An observer removed during this round is therefore still called, and one added waits for the
    // next change.
    for (const Entry &entry : m_entries) {
        if (entry.matches(change.key))
            callbacks.append(entry.callback);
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
        // The observation held so far ends first; its id would otherwise be lost and its entries
        // would stay in the list.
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
