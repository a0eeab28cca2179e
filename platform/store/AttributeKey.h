#pragma once

#include <QString>

// An attribute's key name for the typed accessors that run over every object
// of a pass (the per-day lists, series generation). Each entity resolves the
// key by name once and keeps the answer under the key's number, so later
// reads and writes through the key skip hashing the name. Keys are made once
// (static constants) and never mixed with keys of other names.
class AttributeKey
{
public:
    explicit AttributeKey(QString name);
    AttributeKey(const AttributeKey &) = delete;
    AttributeKey &operator=(const AttributeKey &) = delete;

    const QString &name() const { return m_name; }
    // Unique among the keys of the process; small, for indexing.
    int number() const { return m_number; }

private:
    QString m_name;
    int m_number;
};
