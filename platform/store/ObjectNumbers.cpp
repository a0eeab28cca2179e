#include "platform/store/ObjectNumbers.h"

#include <algorithm>
#include <limits>

namespace {

// Numbers this much more than objects, or more, are searched, not tabled.
constexpr quint64 densestGap = 4;

} // namespace

void ObjectNumbers::add(quint64 number, qsizetype place)
{
    m_inOrder = m_inOrder && (m_numbers.empty() || m_numbers.back().first < number);
    m_highest = std::max(m_highest, number);
    m_numbers.emplace_back(number, place);
}

qsizetype ObjectNumbers::finish()
{
    if (m_numbers.empty())
        return -1;
    const bool dense = m_highest / densestGap < m_numbers.size()
        && m_numbers.size() < size_t(std::numeric_limits<qint32>::max());
    // Dense numbers are tabled as they are, a file's few runs of them out
    // of order or not: a number given twice shows there, and only then are
    // they sorted, which tells the first of them.
    if (dense && tablePlaces()) {
        m_numbers = {};
        return -1;
    }
    if (!m_inOrder) {
        std::sort(m_numbers.begin(), m_numbers.end());
        for (size_t i = 1; i < m_numbers.size(); ++i) {
            if (m_numbers[i].first == m_numbers[i - 1].first)
                return std::max(m_numbers[i].second, m_numbers[i - 1].second);
        }
    }
    return -1;
}

bool ObjectNumbers::tablePlaces()
{
    m_table.assign(size_t(m_highest) + 1, -1);
    for (const auto &[number, place] : m_numbers) {
        qint32 &tabled = m_table[size_t(number)];
        if (tabled >= 0) {
            m_table = {};
            return false;
        }
        tabled = qint32(place);
    }
    return true;
}

qsizetype ObjectNumbers::find(quint64 number) const
{
    if (!m_table.empty())
        return number < m_table.size() ? m_table[size_t(number)] : -1;
    const auto found = std::lower_bound(m_numbers.begin(), m_numbers.end(), std::make_pair(number, qsizetype(-1)));
    return found != m_numbers.end() && found->first == number ? found->second : -1;
}
