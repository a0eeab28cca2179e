#pragma once

#include <QHash>
#include <QList>

#include <vector>

class ManagedObject;

// The objects of a to-many relationship (or of any other object collection of
// the store): kept in insertion order, with constant-time membership tests and
// removals. Removed entries leave a hole that is squeezed out once holes
// outnumber the members, so removing many objects stays linear.
class ObjectSet
{
public:
    class const_iterator
    {
    public:
        const_iterator(const ManagedObject *const *at, const ManagedObject *const *end) : m_at(at), m_end(end) { skipHoles(); }
        ManagedObject *operator*() const { return const_cast<ManagedObject *>(*m_at); }
        const_iterator &operator++()
        {
            ++m_at;
            skipHoles();
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_at == other.m_at; }

    private:
        void skipHoles()
        {
            while (m_at != m_end && !*m_at)
                ++m_at;
        }
        const ManagedObject *const *m_at;
        const ManagedObject *const *m_end;
    };

    ObjectSet() = default;
    explicit ObjectSet(const QList<ManagedObject *> &objects);

    qsizetype size() const { return m_positions.size(); }
    bool isEmpty() const { return m_positions.isEmpty(); }
    bool contains(const ManagedObject *object) const { return m_positions.contains(object); }
    // Both answer whether the set changed.
    bool insert(ManagedObject *object);
    // For an object the caller knows is no member (one just made, or one
    // just found missing): spares the membership test.
    void insertNew(ManagedObject *object);
    // Room for `count` more members, so that a batch of known size (a
    // series' occurrences) grows the set once rather than step by step.
    void reserveMore(qsizetype count);
    bool remove(const ManagedObject *object);
    void clear();
    // Room for `count` members in all, so that filling it sizes its tables once.
    void reserve(qsizetype count);
    QList<ManagedObject *> toList() const;
    // The first member in insertion order; null when empty.
    ManagedObject *first() const;

    const_iterator begin() const { return {data(), data() + m_items.size()}; }
    const_iterator end() const { return {data() + m_items.size(), data() + m_items.size()}; }

    // Same members, regardless of order.
    bool operator==(const ObjectSet &other) const;

private:
    const ManagedObject *const *data() const { return reinterpret_cast<const ManagedObject *const *>(m_items.data()); }
    void squeeze();

    std::vector<ManagedObject *> m_items;
    QHash<const ManagedObject *, qsizetype> m_positions;
};
