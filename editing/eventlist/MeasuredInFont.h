#pragma once

#include <QFont>
#include <QHash>

#include <optional>

// What a column's cells measured in one font: text widths kept by what the
// text is made from, and the height of a line. The list fits its columns to
// their widest content at every resize, asking each of up to a thousand rows
// its width; thousands of rows share far fewer texts, and the rows asked at
// one resize are mostly those asked at the next, or after the list is sorted
// or filtered anew. All of it is forgotten when the font changes; the widths
// also once they are more than a long list's fittings ask for, so that texts
// edited away are not kept for the program's life.
template <typename Key>
class MeasuredInFont
{
public:
    static constexpr qsizetype MostWidths = 20'000;

    template <typename Measure>
    int width(const Key &key, const QFont &font, Measure &&measure)
    {
        use(font);
        if (const auto found = m_widths.constFind(key); found != m_widths.cend())
            return *found;
        if (m_widths.size() >= MostWidths)
            m_widths.clear();
        return *m_widths.insert(key, measure());
    }

    template <typename Measure>
    int lineHeight(const QFont &font, Measure &&measure)
    {
        use(font);
        if (!m_lineHeight)
            m_lineHeight = measure();
        return *m_lineHeight;
    }

private:
    void use(const QFont &font)
    {
        if (font == m_font)
            return;
        m_widths.clear();
        m_lineHeight.reset();
        m_font = font;
    }

    QFont m_font;
    QHash<Key, int> m_widths;
    std::optional<int> m_lineHeight;
};
