#pragma once

#include <QSet>
#include <QStringList>

// Zones named but not known, in the order they were met; looked up in a
// set, as a file may name a hundred thousand.
class UnknownZones
{
public:
    void add(const QString &name)
    {
        if (m_known.contains(name))
            return;
        m_known.insert(name);
        m_names.append(name);
    }
    const QStringList &names() const { return m_names; }

private:
    QStringList m_names;
    QSet<QString> m_known;
};
