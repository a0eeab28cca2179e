#pragma once

#include <QString>

// A property's name for the code that reads and writes it on every object of
// a pass. Each entity resolves a key by name once and keeps the answer under
// the key's number, so later look-ups through the key skip hashing the name.
// Keys are made once (static constants) and never mixed with keys of other
// names; the attribute and relationship keys below are distinct types so a
// key of one kind cannot look up the other.
class PropertyKey
{
public:
    PropertyKey(const PropertyKey &) = delete;
    PropertyKey &operator=(const PropertyKey &) = delete;

    const QString &name() const { return m_name; }
    // Unique among the keys of the process; small, for indexing.
    int number() const { return m_number; }

protected:
    explicit PropertyKey(QString name);
    ~PropertyKey() = default;

private:
    QString m_name;
    int m_number;
};
