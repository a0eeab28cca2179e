#include "platform/archive/ArchiveMapWriter.h"

#include "platform/archive/ArchiveOutput.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// Where map entries wait while they are put in order: maps end one at a
// time, so one buffer per thread serves them all without allocating anew.
QByteArray &mapEntriesBeingOrdered()
{
    thread_local QByteArray entries;
    return entries;
}

} // namespace

ArchiveMapWriter::ArchiveMapWriter(ArchiveOutput &output)
    : m_output(output)
    , m_start(output.size())
{
}

template<typename Text>
ArchiveOutput &ArchiveMapWriter::writeKey(Text key)
{
    const qsizetype start = m_output.size();
    m_output.text(key);
    m_entries.append({start, m_output.size()});
    return m_output;
}

ArchiveOutput &ArchiveMapWriter::key(QStringView key)
{
    return writeKey(key);
}

ArchiveOutput &ArchiveMapWriter::key(QLatin1StringView key)
{
    return writeKey(key);
}

// The entries were written one after the other behind the map's start; they
// move behind the map's head in the order of their keys.
void ArchiveMapWriter::finish()
{
    QByteArray &data = m_output.m_data;
    QByteArray &entries = mapEntriesBeingOrdered();
    const qsizetype end = data.size();
    entries.resize(end - m_start);
    std::memcpy(entries.data(), data.constData() + m_start, size_t(entries.size()));

    // A text string's encoding starts with its length, so comparing the
    // encoded keys by length, then bytes, is comparing the keys themselves
    // that way.
    const auto keyLength = [](const Entry &entry) { return entry.keyEnd - entry.start; };
    QVarLengthArray<qsizetype, 16> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const Entry &first = m_entries[a];
        const Entry &second = m_entries[b];
        if (keyLength(first) != keyLength(second))
            return keyLength(first) < keyLength(second);
        return std::memcmp(entries.constData() + (first.start - m_start), entries.constData() + (second.start - m_start),
                           size_t(keyLength(first)))
            < 0;
    });

    data.truncate(m_start);
    m_output.map(m_entries.size());
    for (const qsizetype index : order) {
        const qsizetype entryStart = m_entries[index].start;
        const qsizetype entryEnd = index + 1 < m_entries.size() ? m_entries[index + 1].start : end;
        data.append(entries.constData() + (entryStart - m_start), entryEnd - entryStart);
    }
}
