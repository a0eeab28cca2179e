#pragma once

#include "platform/store/KeyChange.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The observers of one object, created on the first observation only, so an
// unobserved object pays one null pointer.
class KeyObserverList
{
public:
    using Callback = std::function<void(const KeyChange &)>;
    // One callback observing many objects, without a copy for each.
    using SharedCallback = std::shared_ptr<const Callback>;

    int add(const QString &key, Callback callback);
    int add(const QString &key, SharedCallback callback);
    // One observation of several keys, ended as one.
    int add(const QStringList &keys, const SharedCallback &callback);
    // One observation of every key, deletion's empty one included.
    int addEveryKey(SharedCallback callback);
    void remove(int id);
    bool observes(const QString &key) const;
    void notify(const KeyChange &change) const;

private:
    struct Entry
    {
        int id;
        QString key;
        SharedCallback callback;
        bool everyKey = false;

        bool matches(const QString &changed) const { return everyKey || key == changed; }
    };
    std::vector<Entry> m_entries;
    int m_nextId = 1;
};

// Keeps an observation alive; destroying (or resetting) it stops the
// observation. Safe to outlive the observed object.
class KeyObservation
{
public:
    KeyObservation() = default;
    KeyObservation(std::weak_ptr<KeyObserverList> list, int id) : m_list(std::move(list)), m_id(id) {}
    KeyObservation(KeyObservation &&other) noexcept;
    KeyObservation &operator=(KeyObservation &&other) noexcept;
    KeyObservation(const KeyObservation &) = delete;
    KeyObservation &operator=(const KeyObservation &) = delete;
    ~KeyObservation() { reset(); }

    void reset();

private:
    std::weak_ptr<KeyObserverList> m_list;
    int m_id = 0;
};
