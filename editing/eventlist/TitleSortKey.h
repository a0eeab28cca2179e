#pragma once

#include <QString>
#include <QVarLengthArray>

#include <span>
#include <vector>

// A title as the event list orders titles by default: without regard to case
// and with runs of digits as numbers ("Day 9" before "day 10"). The title is
// turned once into code units that compare plainly, so the hundred thousand
// comparisons sorting a long list takes are each a scan for the first
// difference. Titles the code units cannot stand for (digits other than
// ASCII ones, the last characters of the plane) are compared by
// compareTitles() instead, which orders every title alike.
class TitleSortKey
{
public:
    TitleSortKey() = default;
    explicit TitleSortKey(const QString &title);

    // Negative, 0 or positive, as compareTitles() orders the two titles.
    int compare(const TitleSortKey &other) const;

    // Negative, 0 or positive: "a2" before "A10", "x007" as "x7".
    static int compareTitles(const QString &a, const QString &b);

private:
    QString m_title;
    // Kept in place for most titles: a sort makes one key for each of
    // thousands of events.
    QVarLengthArray<char16_t, 24> m_key;
    // False when the title has what the code units cannot stand for.
    bool m_keyed = false;
};

// The keys of a whole list of titles, as TitleSortKey makes them, in one
// buffer: a sort of a hundred thousand events keys each distinct title once,
// and a key of its own for each would be as many allocations and scattered
// reads. Each key's first four code units are also kept as one number, which
// settles most comparisons without reading the buffer.
class TitleSortKeys
{
public:
    // The titles are read again only for those the code units cannot stand
    // for; they must outlive the keys.
    explicit TitleSortKeys(const std::vector<QString> &titles);

    // Negative, 0 or positive, as compareTitles() orders titles `a` and `b`.
    int compare(size_t a, size_t b) const;
    // The titles' indices in the order compare() gives them, equal titles
    // in any order.
    std::vector<size_t> sorted() const;

private:
    struct Key
    {
        // The first four units, the first most significant, missing ones 0.
        quint64 prefix = 0;
        quint32 start = 0;
        // Unkeyed for a title the units cannot stand for.
        quint32 length = 0;
    };
    static constexpr quint32 Unkeyed = ~quint32(0);

    // Units `at` to `at` + 3 of the key as one number, the first most
    // significant, missing ones 0.
    quint64 fourUnits(const Key &key, quint32 at) const;
    // Sorts `titles`, keyed titles whose keys share their first `at` units
    // and go on after them, by their keys from unit `at` on.
    void sortFromUnit(std::span<size_t> titles, quint32 at) const;

    const std::vector<QString> &m_titles;
    std::vector<Key> m_keys;
    std::vector<char16_t> m_units;
};
