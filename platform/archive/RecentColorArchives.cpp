#include "platform/archive/RecentColorArchives.h"

#include "platform/archive/ArchivedColor.h"

RecentColorArchives &RecentColorArchives::forThisThread()
{
    thread_local RecentColorArchives recent;
    return recent;
}

std::optional<QByteArray> RecentColorArchives::archiveOf(const QColor &color) const
{
    for (const Entry &entry : m_entries)
        if (!entry.archive.isEmpty() && ArchivedColor::writtenAlike(entry.color, color))
            return entry.archive;
    return std::nullopt;
}

std::optional<QColor> RecentColorArchives::colorOf(const QByteArray &archive) const
{
    for (const Entry &entry : m_entries)
        if (!entry.archive.isEmpty() && entry.archive == archive)
            return entry.color;
    return std::nullopt;
}

void RecentColorArchives::remember(const QColor &color, const QByteArray &archive)
{
    if (!color.isValid() || archive.isEmpty() || archiveOf(color))
        return;
    m_entries[size_t(m_next)] = {color, archive};
    m_next = (m_next + 1) % Kept;
}
