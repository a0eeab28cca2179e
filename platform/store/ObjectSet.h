#pragma once

#include <QList>

#include <cstdint>
#include <vector>

class ManagedObject;

// The objects of a to-many relationship (or of any other object collection of
// the store): kept in insertion order, with constant-time membership tests and
// removals. Removed entries leave a hole that is squeezed out once holes
// outnumber the members, so removing many objects stays linear.
//
// A set of a few members is scanned; a bigger one keeps an open-addressed
// table of positions. An entry is the member's position, four bytes, as the
// member itself is in the ordered list: a document's sets hold hundreds of
// thousands of members between them, made a series at a time.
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

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    bool contains(const ManagedObject *object) const { return object && positionOf(object) >= 0; }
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
    // Where `object` is in the ordered list; -1 when it is no member.
    qsizetype positionOf(const ManagedObject *object) const;
    // The table entry naming `object`; -1 when there is none.
    qsizetype entryOf(const ManagedObject *object) const;
    size_t homeOf(const ManagedObject *object) const;
    void enterPosition(size_t position);
    void eraseEntry(size_t entry);
    // A table for `members` members (none while they are few enough to
    // scan), filled from the ordered list.
    void rebuildTable(size_t members);
    void squeeze();

    std::vector<ManagedObject *> m_items;
    // Each entry is a member's position plus one; zero is a free entry. Its
    // size is a power of two at least twice the members'.
    std::vector<std::uint32_t> m_table;
    int m_tableShift = 64;
    qsizetype m_count = 0;
};
