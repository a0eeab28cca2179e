#pragma once

#include <QSet>
#include <QStringList>

// Zones named but not known, in the order they were met; looked up in a
// set, as a file may name a hundred thousand. Those a calendar defines but
// that were not used for the work reading them through takes are told
// apart.
class UnknownZones
{
public:
    void refuseForCost(const QString &name) { m_costly.insert(name); }
    void add(const QString &name)
    {
        if (m_known.contains(name))
            return;
        m_known.insert(name);
        (m_costly.contains(name) ? m_costlyNames : m_names).append(name);
    }
    const QStringList &names() const { return m_names; }
    const QStringList &costlyNames() const { return m_costlyNames; }

private:
    QStringList m_names;
    QStringList m_costlyNames;
    QSet<QString> m_known;
    QSet<QString> m_costly;
};
