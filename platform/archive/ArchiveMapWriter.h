#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QList>
#include <QString>

#include <utility>

// Collects the entries of a map and writes them in canonical order (keys sorted
// by their encoded bytes, shorter first), so equal maps give equal bytes
// whatever order they were built in.
class ArchiveMapWriter
{
public:
    void insert(const QString &key, const QCborValue &value) { m_entries.append({key, value}); }
    QCborMap toMap() const;

private:
    QList<std::pair<QString, QCborValue>> m_entries;
};
