#pragma once

#include <QString>
#include <QVarLengthArray>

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
