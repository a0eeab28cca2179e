#include "platform/archive/ArchiveMapWriter.h"

#include <algorithm>

QCborMap ArchiveMapWriter::toMap() const
{
    QList<std::pair<QByteArray, qsizetype>> order;
    order.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QByteArray utf8 = m_entries[i].first.toUtf8();
        // A text string's encoding starts with its length, so comparing
        // (length, bytes) is comparing the encoded keys.
        order.append({utf8, i});
    }
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
        if (a.first.size() != b.first.size())
            return a.first.size() < b.first.size();
        return a.first < b.first;
    });
    QCborMap map;
    for (const auto &[key, index] : order)
        map.insert(m_entries[index].first, m_entries[index].second);
    return map;
}
