#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <QVarLengthArray>

class ArchiveOutput;

// Writes a map whose entries come in any order in canonical order (keys
// sorted by their encoded bytes, shorter first), so equal maps give equal
// bytes whatever order they were written in. Each entry is a key() followed
// by exactly one value written to the output; finish() ends the map.
class ArchiveMapWriter
{
public:
    explicit ArchiveMapWriter(ArchiveOutput &output);
    ArchiveMapWriter(const ArchiveMapWriter &) = delete;
    ArchiveMapWriter &operator=(const ArchiveMapWriter &) = delete;

    // Answers the output, for the entry's value.
    ArchiveOutput &key(QStringView key);
    ArchiveOutput &key(QLatin1StringView key);
    void finish();

private:
    template<typename Text>
    ArchiveOutput &writeKey(Text key);

    struct Entry
    {
        qsizetype start;
        qsizetype keyEnd;
    };

    ArchiveOutput &m_output;
    qsizetype m_start;
    QVarLengthArray<Entry, 16> m_entries;
};
