#pragma once

#include <QList>

#include <algorithm>
#include <functional>

// The widest of a column's cells over some rows, measured a row at a time
// and only as far as a question needs: a long list's texts each cost a
// layout, and whether a column is narrower than its content is told by the
// first cell wider than it.
class WidestCell
{
public:
    WidestCell(QList<int> rows, std::function<int(int row)> width)
        : m_rows(std::move(rows)), m_width(std::move(width))
    {
    }

    // The widest cell's width, or `bound` when a cell reaches it; the rows
    // measured for one question are not measured again for the next.
    int upTo(int bound)
    {
        for (; m_measured < m_rows.size() && m_widest < bound; ++m_measured)
            m_widest = std::max(m_widest, m_width(m_rows[m_measured]));
        return std::min(m_widest, bound);
    }

private:
    QList<int> m_rows;
    std::function<int(int row)> m_width;
    qsizetype m_measured = 0;
    int m_widest = 0;
};
