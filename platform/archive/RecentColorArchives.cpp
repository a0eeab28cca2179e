#include "platform/archive/RecentColorArchives.h"

RecentColorArchives &RecentColorArchives::forThisThread()
{
    thread_local RecentColorArchives recent;
    return recent;
}

std::optional<QByteArray> RecentColorArchives::archiveOf(const QColor &color) const
{
    for (const Entry &entry : m_entries)
        if (!entry.archive.isEmpty() && entry.color == color)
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
    // Only plain RGB colours compare exactly: equality takes extended ones
    // within a rounding error, and hues a turn apart, for equal.
    if (color.spec() != QColor::Rgb || archive.isEmpty() || archiveOf(color))
        return;
    m_entries[size_t(m_next)] = {color, archive};
    m_next = (m_next + 1) % Kept;
}
