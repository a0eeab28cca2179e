#pragma once

#include <QByteArray>
#include <QColor>

#include <array>
#include <optional>

// The archives of the last few colours encoded or decoded. Styles and
// settings archive the same handful of colours over and over (every new
// event takes three from one setting), and equal colours give equal bytes, so
// both ways are answered from here once seen. One per thread.
class RecentColorArchives
{
public:
    static RecentColorArchives &forThisThread();

    std::optional<QByteArray> archiveOf(const QColor &color) const;
    std::optional<QColor> colorOf(const QByteArray &archive) const;
    void remember(const QColor &color, const QByteArray &archive);

private:
    static constexpr int Kept = 8;
    struct Entry
    {
        QColor color;
        QByteArray archive;
    };
    std::array<Entry, Kept> m_entries;
    int m_next = 0;
};
