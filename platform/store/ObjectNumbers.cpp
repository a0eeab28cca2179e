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
    m_numbers.emplace_back(number, place);
}

qsizetype ObjectNumbers::finish()
{
    if (!m_inOrder) {
        std::sort(m_numbers.begin(), m_numbers.end());
        for (size_t i = 1; i < m_numbers.size(); ++i) {
            if (m_numbers[i].first == m_numbers[i - 1].first)
                return std::max(m_numbers[i].second, m_numbers[i - 1].second);
        }
    }
    if (m_numbers.empty())
        return -1;
    const quint64 highest = m_numbers.back().first;
    const bool dense = highest / densestGap < m_numbers.size()
        && m_numbers.size() < size_t(std::numeric_limits<qint32>::max());
    if (dense) {
        m_table.assign(size_t(highest) + 1, -1);
        for (const auto &[number, place] : m_numbers)
            m_table[size_t(number)] = qint32(place);
        m_numbers = {};
    }
    return -1;
}

qsizetype ObjectNumbers::find(quint64 number) const
{
    if (!m_table.empty())
        return number < m_table.size() ? m_table[size_t(number)] : -1;
    const auto found = std::lower_bound(m_numbers.begin(), m_numbers.end(), std::make_pair(number, qsizetype(-1)));
    return found != m_numbers.end() && found->first == number ? found->second : -1;
}
