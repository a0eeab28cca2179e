#pragma once

#include <QFont>
#include <QHash>

#include <optional>

// What a column's cells measured in one font: text widths kept by what the
// text is made from, and the height of a line. The list fits its columns to
// their widest content at every resize, asking each of up to a thousand rows
// its width; thousands of rows share far fewer texts. All of it is forgotten
// when the font changes.
template <typename Key>
class MeasuredInFont
{
public:
    template <typename Measure>
    int width(const Key &key, const QFont &font, Measure &&measure)
    {
        use(font);
        if (const auto found = m_widths.constFind(key); found != m_widths.cend())
            return *found;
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

    void clear()
    {
        m_widths.clear();
        m_lineHeight.reset();
    }

private:
    void use(const QFont &font)
    {
        if (font == m_font)
            return;
        clear();
        m_font = font;
    }

    QFont m_font;
    QHash<Key, int> m_widths;
    std::optional<int> m_lineHeight;
};
