/*
 * Builds small containers in memory or in a temporary folder and checks what is read back, from
 * the index tree up to events and pictures. Nodes are placed at chosen file offsets, the root at
 * 512, and the walk over them gives the hunks in order and a count of what it skipped. Damaged
 * entries are expected to be counted and passed over while the rest is still read. The document
 * tests then take such containers one step further, from hunks to events and images.
 */
#include "exchange/legacy/readers/OV4File.h"
#include "exchange/legacy/readers/OV4HunkFile.h"
#include "support/LegacyFileWriter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace legacy;

namespace {

// Flattens the hunks to "type id" strings in walk order, so that one list comparison checks the
// order, the types and the IDs together.
QStringList hunkNames(const OV4HunkFile &file)
{
    QStringList names;
    for (const OV4Hunk &hunk : file.hunks())
        names.append(QStringLiteral("%1 %2").arg(hunk.hunkType()).arg(hunk.hunkID()));
    return names;
}

OV4HunkFile read(const QByteArray &contents)
{
    std::optional<OV4HunkFile> file = OV4HunkFile::fromContents(contents);
    // A failed expectation does not end the test, so a value is still needed below: twenty zero
    // bytes are enough of a header to be accepted, which keeps the dereference valid.
    EXPECT_TRUE(file);
    return file ? *file : *OV4HunkFile::fromContents(QByteArray(20, '\0'));
}

struct TreeCase
{
    const char *name;
    // Keyed by the file offset at which each node is written; index nodes name their children by
    // these same offsets.
    QMap<quint32, QByteArray> nodes;
    qsizetype size;
    QStringList hunks;
    int skipped;
};

} // namespace

TEST(OV4Container, WalksTheIndexTreeDepthFirstAndSkipsFreeEntries)
{
    // A free entry, here one whose type begins with 0x80, is left out without being counted,
    // whereas an entry that does not fit is counted as skipped. In a file of 1024 bytes the hunk
    // at 1000 with length 100 would end at 1100 and is skipped, yet its neighbour at 904 is still
    // read. Length 0 is valid, length -1 is not. A node met again on its own path counts as one
    // skip, which ends the cycle.
    const QList<TreeCase> cases = {
        {"an empty root", {{512, leafNode({})}}, 1024, {}, 0},
        {"a free entry between two hunks",
         {{512, leafNode({{"Evnt", 1, 900, 4}, {QByteArray("\x80vnt", 4), 2, 900, 4}, {"PICT", 3, 904, 4}})}},
         1024, {"Evnt 1", "PICT 3"}, 0},
        // The first child's hunk comes before a hunk of a later leaf.
        {"children in order, depth first",
         {{512, indexNode({600, 700})},
          {600, indexNode({800})},
          {700, leafNode({{"PICT", 2, 950, 2}})},
          {800, leafNode({{"Evnt", 1, 950, 2}, {"Evnt", 5, 950, 2}})}},
         1024, {"Evnt 1", "Evnt 5", "PICT 2"}, 0},
        {"a hunk past the end, between two that fit",
         {{512, leafNode({{"Evnt", 1, 900, 4}, {"Evnt", 2, 1000, 100}, {"Evnt", 3, 904, 4}})}},
         1024, {"Evnt 1", "Evnt 3"}, 1},
        {"a negative length", {{512, leafNode({{"Evnt", 1, 900, -1}, {"Evnt", 2, 900, 0}})}}, 1024, {"Evnt 2"}, 1},
        {"a root past the end", {}, 512, {}, 1},
        {"a child past the end", {{512, indexNode({5000, 600})}, {600, leafNode({{"Evnt", 4, 0, 1}})}}, 1024,
         {"Evnt 4"}, 1},
        {"a node that names itself", {{512, indexNode({512, 600})}, {600, leafNode({{"Evnt", 4, 0, 1}})}}, 1024,
         {"Evnt 4"}, 1},
        {"a node that names an ancestor",
         {{512, indexNode({600})}, {600, indexNode({512, 700})}, {700, leafNode({{"Evnt", 4, 0, 1}})}}, 1024,
         {"Evnt 4"}, 1},
        // The second entry would need 12 bytes where 10 are left.
        {"a count past the end", {{100, leafNode({{"Evnt", 4, 0, 1}})}, {512, indexNode({100}, 65535)}}, 546,
         {"Evnt 4"}, 1},
    };
    for (const TreeCase &test : cases) {
        SCOPED_TRACE(test.name);
        const OV4HunkFile file = read(containerWithNodes(test.nodes, test.size));
        EXPECT_EQ(hunkNames(file), test.hunks);
        EXPECT_EQ(file.skippedCount(), test.skipped);
    }
}

TEST(OV4Container, TreesEndAtTheirDeepestLevel)
{
    // A chain of 1,000 index nodes, each naming the next, ending in a leaf.
    constexpr int Depth = 1000;
    QMap<quint32, QByteArray> nodes;
    // An index node with one child takes 24 bytes, 12 of header and 12 of entry, so nodes spaced
    // 24 apart lie end to end without overlapping.
    for (int level = 0; level < Depth; ++level)
        nodes.insert(512 + 24 * level, indexNode({quint32(512 + 24 * (level + 1))}));
    nodes.insert(512 + 24 * Depth, leafNode({{"Evnt", 1, 0, 1}}));
    const OV4HunkFile deep = read(containerWithNodes(nodes));
    EXPECT_TRUE(deep.hunks().isEmpty());
    // The whole rest of the chain counts as one skip, since nothing below the node where the walk
    // stops is visited.
    EXPECT_EQ(deep.skippedCount(), 1);

    // Within the limit the leaf is read.
    QMap<quint32, QByteArray> shallow;
    // Levels 0 to 30 are index nodes and the leaf follows at 512 + 24 * 31 = 1256, which makes 32
    // levels in all.
    for (int level = 0; level < 31; ++level)
        shallow.insert(512 + 24 * level, indexNode({quint32(512 + 24 * (level + 1))}));
    shallow.insert(512 + 24 * 31, leafNode({{"Evnt", 1, 0, 1}}));
    EXPECT_EQ(hunkNames(read(containerWithNodes(shallow))), QStringList{"Evnt 1"});
}

TEST(OV4Container, KeepsTheHeaderAndFindsHunkDataByTypeAndID)
{
    const QByteArray contents = document({{"PICT", 7, "seven"}, {"Evnt", 7, "event"}, {"PICT", 7, "again"}});
    const OV4HunkFile file = read(contents);
    EXPECT_EQ(file.fileVersion(), 4);
    // Not the length of the contents, whose hunk data begins only at 596.
    EXPECT_EQ(file.fileSize(), 512);
    // The data follows the leaf: 512 for the root's offset, 12 for the node header, three entries
    // of 24 bytes and the five bytes of "seven" give 601.
    EXPECT_EQ(file.hunks().at(1).hunkOffset(), 512u + 12 + 3 * 24 + 5);
    // Two pictures share ID 7 and the first one wins; the event with the same ID shows that the
    // type is part of the key.
    EXPECT_EQ(file.dataForType("PICT", 7)->toByteArray(), "seven");
    EXPECT_EQ(file.dataForType("Evnt", 7)->toByteArray(), "event");
    // IDs on either side of 7 find nothing, so the match is exact and not the nearest.
    EXPECT_FALSE(file.dataForType("PICT", 8));
    EXPECT_FALSE(file.dataForType("Evnt", 6));
}

TEST(OV4Container, RefusesOnlyWhatHasNoHeader)
{
    EXPECT_FALSE(OV4HunkFile::fromContents(QByteArray(19, '\0')));
    // Twenty bytes are a complete header, and their values are not judged here; that is left to
    // looksLikeOV4Contents.
    EXPECT_TRUE(OV4HunkFile::fromContents(QByteArray(20, '\0')));
    EXPECT_FALSE(OV4HunkFile::openFileWithPath(QStringLiteral("/nonexistent/file.ov4")));
}

TEST(OV4Container, RecognisesDocumentsByContent)
{
    // Recognition asks for at least one hunk in use that lies within the file, so it is stricter
    // than reading. A hunk at 590 with length 40 ends at 630 in a file of 600 bytes and does not
    // count. A root claiming 200 entries is refused although its first child is readable, where
    // the walk above would have read that child.
    const struct
    {
        const char *name;
        QByteArray contents;
        bool recognised;
    } cases[] = {
        {"a document", document({{"Evnt", 1, "x"}}), true},
        {"a document under an index node", containerWithNodes({{512, indexNode({600})}, {600, leafNode({{"Evnt", 1, 0, 4}})}}, 700), true},
        {"an empty root", containerWithNodes({{512, leafNode({})}}, 600), false},
        {"only free entries", containerWithNodes({{512, leafNode({{QByteArray("\xff\xff\xff\xff", 4), 1, 0, 4}})}}, 600), false},
        {"hunks outside the file", containerWithNodes({{512, leafNode({{"Evnt", 1, 590, 40}})}}, 600), false},
        {"a root whose entries do not fit", containerWithNodes({{512, indexNode({600}, 200)}, {600, leafNode({{"Evnt", 1, 0, 4}})}}, 700), false},
        {"a short file", QByteArray(300, 'x'), false},
        {"text", QByteArray(2000, 'a'), false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(OV4HunkFile::looksLikeOV4Contents(test.contents), test.recognised);
    }

    QTemporaryDir folder;
    // The odd extension shows that the content decides, not the name.
    const QString path = folder.filePath(QStringLiteral("calendar.anything"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document({{"Evnt", 1, "x"}}));
    file.close();
    EXPECT_TRUE(OV4HunkFile::isOV4File(path));
    EXPECT_FALSE(OV4HunkFile::isOV4File(folder.filePath(QStringLiteral("missing"))));
}

TEST(OV4Document, NamesUsablePicturesAfterTheFileInOrder)
{
    const QByteArray picture = Picture(2, QRect(0, 0, 8, 1)).bitmap(QRect(0, 0, 8, 1), {QByteArray(1, '\xF0')}, false).data();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Family.ov4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The picture with ID 0 and the empty one with ID 9 are left out, and the names number only
    // those kept: ID 7 becomes "Family 1" and ID 8 "Family 2".
    file.write(document({{"PICT", 0, picture}, {"PICT", 7, picture}, {"PICT", 9, {}}, {"PICT", 8, "no picture"}}));
    file.close();

    const std::optional<OV4File> document = OV4File::openFileWithPath(path);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->images().size(), 2);
    const LegacyPicture &first = document->images().at(0);
    EXPECT_EQ(first.resourceName, "Family 1");
    EXPECT_EQ(first.resourceID, 7);
    EXPECT_EQ(first.type, "PICT");
    EXPECT_EQ(first.image.size(), QSize(8, 1));
    // Undecodable data is kept, to be saved as it is.
    const LegacyPicture &second = document->images().at(1);
    EXPECT_EQ(second.resourceName, "Family 2");
    EXPECT_FALSE(second.isDecoded());
    EXPECT_EQ(second.pictData, "no picture");
}

TEST(OV4Document, AnEmptyRootHasNothing)
{
    // Reading accepts the same kind of empty tree that recognition by content turns down.
    const OV4File document = OV4File::fromHunkFile(read(containerWithNodes({{512, leafNode({})}}, 600)));
    EXPECT_TRUE(document.events().isEmpty());
    EXPECT_TRUE(document.images().isEmpty());
}

TEST(OV4Document, HunksOverTheSameBytesAreReadOnce)
{
    // A hundred entries over one event record: no more is read than the
    // file holds.
    constexpr int Entries = 100;
    const QByteArray record = eventRecord({.text = "x", .instances = {{{2004, 3, 3}}}});
    // The record lies directly behind the leaf, at 512 + 12 + 24 * 100 = 2924, and every entry
    // points there under an ID of its own.
    const quint32 recordOffset = 512 + 12 + 24 * Entries;
    QList<LeafEntry> entries;
    for (int i = 0; i < Entries; ++i)
        entries.append({"Evnt", quint32(i), recordOffset, record.size()});
    const QByteArray contents = containerWithNodes({{512, leafNode(entries)}, {recordOffset, record}});
    const OV4File document = OV4File::fromHunkFile(read(contents));
    EXPECT_GE(document.events().size(), 1);
    // The limit is on bytes: the events read, times the record's length, may not exceed the
    // container. Entries beyond that must turn up in the skipped count.
    EXPECT_LE(document.events().size() * record.size(), contents.size());
    EXPECT_EQ(document.events().size() + document.skippedCount(), Entries);
}
