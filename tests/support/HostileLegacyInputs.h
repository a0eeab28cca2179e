/*
 * Builds a list of old documents and resource files, each broken or oversized in its own way, and
 * pairs each with the result expected of its reader. Parts made by the legacy writer are given
 * false lengths, counts or offsets, loops, or far more work than their size suggests. A cut-short
 * header or a resource map out of range expects exit status 2; damage deeper inside still expects
 * 0, with the loss counted in skipped.
 */
#pragma once

#include "support/LegacyFileWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Damaged and hostile old files, for the tests of the readers' tools and
// for the benchmark that times them.
struct HostileLegacyInput
{
    enum Reader {
        Document,
        ResourceFile,
    };

    // The list below fills these fields by position, so a new field belongs at the end.
    const char *name;
    Reader reader;
    QByteArray contents;
    // What the tool answers: its exit status, and for documents what it
    // skipped.
    int exitStatus = 0;
    // Unset means the case states no count, as for resource files and the truncated header; 0 is
    // itself an expectation, that nothing was skipped.
    std::optional<int> skipped;
};

inline QList<HostileLegacyInput> hostileLegacyInputs()
{
    using namespace legacy;
    // Wraps one record as a document's single entry, so a skipped count of 1 means that record was
    // given up.
    const auto event = [](const EventRecord &record) { return document({{"Evnt", 1, eventRecord(record)}}); };
    const RawDate march3{2004, 3, 3};

    // Nodes stand 24 bytes apart, each naming the next: 512 names 536, and the last index node
    // names 24512, where the leaf goes. No node repeats, so a check for loops alone does not stop
    // the descent.
    QMap<quint32, QByteArray> chain;
    for (int level = 0; level < 1000; ++level)
        chain.insert(512 + 24 * level, indexNode({quint32(512 + 24 * (level + 1))}));
    chain.insert(512 + 24 * 1000, leafNode({{"Evnt", 1, 0, 1}}));

    // Two leaves of 60,000 entries over one event record.
    const QByteArray record = eventRecord({.text = QByteArray(2000, 'x'), .instances = {{march3}}});
    // The ids differ but offset and length do not, so a reader that copies the record for each
    // entry holds over 120 MB per leaf from about 2 KB.
    QList<LeafEntry> sameRecord;
    for (int i = 0; i < 60000; ++i)
        sameRecord.append({"Evnt", quint32(i), 100, record.size()});
    const QByteArray manyLeaves = leafNode(sameRecord);
    const QByteArray manyHunks = containerWithNodes(
        {{100, record}, {512, indexNode({600, quint32(600 + manyLeaves.size())})}, {600, manyLeaves},
         {quint32(600 + manyLeaves.size()), manyLeaves}});

    // A frame of 30,000 pixels square, and a picture of many rasters, each
    // drawn over a large part of its frame.
    const QByteArray hugeFrame = Picture(2, QRect(0, 0, 30000, 30000)).bitmap(QRect(0, 0, 8, 1), {QByteArray(1, '\0')}, false).data();
    // Each raster is one byte of pixels stretched over 4 million, so 2,000 of them ask for 8
    // billion pixel writes.
    Picture manyRasters(2, QRect(0, 0, 2000, 2000));
    for (int i = 0; i < 2000; ++i)
        manyRasters.bitmap(QRect(0, 0, 8, 1), {QByteArray(1, char(i))}, false, QRect(0, 0, 2000, 2000));

    // A thousand icon types sharing one list of a thousand references to
    // one icon.
    QByteArray sharedLists = resourceFork({{"ICON", 1, std::nullopt, QByteArray(128, '\0')}});
    {
        // The map follows the 256-byte header area, a 4-byte length and the 128-byte icon: 388.
        const qsizetype mapOffset = 256 + 4 + 128;
        Bytes map;
        map.zeros(24).u16(28).u16(0);
        map.u16(999);
        // Counted from the type list's start: 2 bytes of count, then 1,000 types of 8 bytes, so
        // 8002. Counts are stored less one, hence 999. With every type pointing here, 12,000 bytes
        // of references read as a million.
        const int referenceList = 2 + 8 * 1000;
        for (int t = 0; t < 1000; ++t)
            map.type("ICON").u16(999).u16(referenceList);
        for (int r = 0; r < 1000; ++r)
            map.u16(r).u16(0xFFFF).u32(0).u32(0);
        sharedLists = sharedLists.left(mapOffset) + map.data();
        // The new map is longer than the one it replaces, so the header's offsets and lengths are
        // written anew to match.
        Bytes header;
        header.u32(256).u32(mapOffset).u32(4 + 128).u32(map.size());
        sharedLists.replace(0, 16, header.data());
    }
    // Bytes 4 to 7 hold the map's offset. This value is still positive in a signed 32-bit integer,
    // but adding 16 overflows it, so a bounds check must not add first.
    QByteArray mapOutside = resourceFork({{"ICON", 1, "One", QByteArray(128, '\0')}});
    mapOutside.replace(4, 4, Bytes().u32(0x7FFFFFF0).data());

    return {
        {"a truncated header", HostileLegacyInput::Document, QByteArray(12, '\0'), 2},
        {"a root past the end", HostileLegacyInput::Document, QByteArray(300, '\0'), 0, 1},
        {"a node that names itself", HostileLegacyInput::Document, containerWithNodes({{512, indexNode({512})}}), 0, 1},
        {"a node that names an ancestor", HostileLegacyInput::Document,
         containerWithNodes({{512, indexNode({600})}, {600, indexNode({512})}}), 0, 1},
        {"a chain 1,000 deep", HostileLegacyInput::Document, containerWithNodes(chain), 0, 1},
        {"a node count of 65535 with 10 bytes left", HostileLegacyInput::Document,
         containerWithNodes({{512, leafNode({}).left(10) + QByteArray("\xff\xff", 2) + QByteArray(10, '\0')}}), 0, 1},
        {"a negative hunk length", HostileLegacyInput::Document,
         containerWithNodes({{512, leafNode({{"Evnt", 1, 600, -1}})}}, 700), 0, 1},
        {"an overlong hunk length", HostileLegacyInput::Document,
         containerWithNodes({{512, leafNode({{"Evnt", 1, 600, 0x7FFFFFFF}})}}, 700), 0, 1},
        {"an instance count of 65535 with 10 bytes left", HostileLegacyInput::Document,
         document({{"Evnt", 1, eventRecord({.instanceCount = 65535}) + QByteArray(10, '\0')}}), 0, 1},
        {"an instance count of 2^31 - 1", HostileLegacyInput::Document,
         event({.instances = {{march3}}, .instanceCount = 0x7FFFFFFF}), 0, 1},
        {"a text length of -1", HostileLegacyInput::Document, event({.text = "abc", .textLength = -1}), 0, 1},
        {"an overlong text length", HostileLegacyInput::Document, event({.text = "abc", .textLength = 0x7FFFFFFF}), 0, 1},
        {"a duration year of 2^31", HostileLegacyInput::Document,
         event({.instances = {{march3}},
                .generators = {{.base = march3, .interval = {.years = qint64(1) << 31}, .start = march3}}}),
         0, 0},
        {"100,000 entries over one record", HostileLegacyInput::Document, manyHunks, 0},
        {"a picture with a huge frame", HostileLegacyInput::Document, document({{"PICT", 1, hugeFrame}}), 0, 0},
        {"a picture of many large rasters", HostileLegacyInput::Document, document({{"PICT", 1, manyRasters.data()}}), 0, 0},
        {"a resource map pointing outside the file", HostileLegacyInput::ResourceFile, mapOutside, 2},
        {"a resource name of ../../x", HostileLegacyInput::ResourceFile,
         resourceFork({{"ICON", 1, "../../x", QByteArray(128, '\xAA')}}), 0},
        {"a thousand types sharing their references", HostileLegacyInput::ResourceFile, sharedLists, 0},
    };
}
