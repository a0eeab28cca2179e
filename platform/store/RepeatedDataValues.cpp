/*
 * A value counted twice or more is marked Unwritten, and its first write() turns that into a
 * number.
 */
#include "platform/store/RepeatedDataValues.h"

void RepeatedDataValues::count(const QByteArray &value)
{
    const auto found = m_numbers.find(value);
    if (found == m_numbers.end())
        m_numbers.insert(value, SeenOnce);
    else
        found.value() = Unwritten;
}

std::optional<RepeatedDataValues::Writing> RepeatedDataValues::write(const QByteArray &value)
{
    const auto found = m_numbers.find(value);
    if (found == m_numbers.end() || found.value() == SeenOnce)
        return std::nullopt;
    if (found.value() != Unwritten)
        return Writing{found.value(), false};
    // Numbers start at 1, as 0 means SeenOnce: counting a, b, a, b and writing b first gives b 1.
    found.value() = ++m_written;
    return Writing{found.value(), true};
}
