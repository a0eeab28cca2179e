#include "platform/archive/RecentAttributeArchives.h"

RecentAttributeArchives &RecentAttributeArchives::forThisThread()
{
    thread_local RecentAttributeArchives recent;
    return recent;
}

std::optional<QByteArray> RecentAttributeArchives::archiveOf(const QVariantMap &attributes, int depth) const
{
    for (const Entry &entry : m_entries)
        if (entry.depth >= depth && !entry.archive.isEmpty() && entry.attributes.isSharedWith(attributes))
            return entry.archive;
    return std::nullopt;
}

void RecentAttributeArchives::remember(const QVariantMap &attributes, int depth, const QByteArray &archive)
{
    // An empty map has no storage to share, and costs nothing to write.
    if (attributes.isEmpty() || archive.isEmpty())
        return;
    m_entries[size_t(m_next)] = {attributes, depth, archive};
    m_next = (m_next + 1) % Kept;
}
