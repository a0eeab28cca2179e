#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <array>
#include <optional>

// The archived forms of the last few attribute maps of text runs. Titles
// made by the thousand share one map of font, colour and paragraph style, and
// writing it out was most of archiving each title; a map shared with one
// written before has the same bytes. One per thread.
class RecentAttributeArchives
{
public:
    static RecentAttributeArchives &forThisThread();

    // The bytes of `attributes` written at `depth` or deeper, if seen: a map
    // that fitted the depth limit there fits it at any shallower depth.
    std::optional<QByteArray> archiveOf(const QVariantMap &attributes, int depth) const;
    void remember(const QVariantMap &attributes, int depth, const QByteArray &archive);

private:
    static constexpr int Kept = 4;
    struct Entry
    {
        // Held so that its storage cannot be freed and reused by another map.
        QVariantMap attributes;
        int depth = -1;
        QByteArray archive;
    };
    std::array<Entry, Kept> m_entries;
    int m_next = 0;
};
