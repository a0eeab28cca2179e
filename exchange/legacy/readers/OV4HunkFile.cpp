/*
 * Reads the container of an old document into a flat list of hunks. fromContents() takes the
 * header, then a HunkTreeWalker descends from the root node, checks the span of each hunk it
 * lists, and hands over its hunks, the ones passed over and the count of damaged nodes.
 * Recognition runs the same walker with a limit of one hunk, after a cheap check that the root's
 * entries fit. A walker's visited set and counters span the whole tree, so each walk needs a new
 * one.
 */
#include "exchange/legacy/readers/OV4HunkFile.h"

#include "exchange/legacy/readers/BigEndianCursor.h"
#include "exchange/legacy/readers/LegacyReadLimits.h"
#include "platform/files/BoundedFile.h"

#include <QFile>
#include <QSet>

namespace {

// A node of any other kind is read as a leaf.
constexpr quint16 IndexNodeKind = 0;
constexpr qsizetype IndexEntrySize = 12;
// Four 32-bit words and 8 skipped bytes; an index entry is 8 skipped bytes and a 32-bit child
// offset.
constexpr qsizetype LeafEntrySize = 24;

struct HunkEntry
{
    quint32 type;
    quint32 id;
    quint32 offset;
    qsizetype length;
};

// What the walk does with entries past the most hunks it takes.
enum class PastTheMost {
    // Ends the walk: only whether there are hunks is asked.
    Stop,
    // Lists them as passed over, so that what they held can be told.
    Listed,
};

// The walk of the index tree, bounded in depth, in visits and in entries.
class HunkTreeWalker
{
public:
    HunkTreeWalker(QByteArrayView contents, int maximumHunks, PastTheMost pastTheMost)
        : m_contents(contents)
        , m_maximumHunks(maximumHunks)
        , m_pastTheMost(pastTheMost)
    {
    }

    void walk(quint64 offset) { parseTreeNode(offset, 1); }
    const QList<HunkEntry> &entries() const { return m_entries; }
    const QList<OV4HunkFile::PassedOverHunk> &passedOver() const { return m_passedOver; }
    int damagedNodes() const { return m_damagedNodes; }

private:
    void parseTreeNode(quint64 offset, int depth)
    {
        // The offset is checked in 64 bits before it is narrowed for the cursor. One equal to the
        // size passes here and fails below, when the node's header is read.
        if (depth > MaximumHunkTreeDepth || offset > quint64(m_contents.size()) || m_visited.contains(offset)
            || m_visited.size() >= MaximumHunkTreeNodes) {
            ++m_damagedNodes;
            return;
        }
        // Marked before its entries are read, so a descendant that points back here is refused.
        m_visited.insert(offset);
        BigEndianCursor cursor(m_contents, qsizetype(offset));
        const quint16 kind = cursor.uint16();
        cursor.skip(8);
        const int count = cursor.uint16();
        if (!cursor.ok()) {
            ++m_damagedNodes;
            return;
        }
        for (int i = 0; i < count; ++i) {
            // The entry count runs over the whole tree, so many nodes with large counts cannot
            // stretch the walk. A stop at the hunk limit also raises the damage count, which
            // recognition does not look at.
            if (++m_entriesRead > MaximumHunkTreeEntries || (isFull() && m_pastTheMost == PastTheMost::Stop)) {
                ++m_damagedNodes;
                return;
            }
            if (kind == IndexNodeKind)
                readIndexEntry(cursor, depth);
            else
                readLeafEntry(cursor);
            // A child node is read through a cursor of its own, so damage inside it does not end
            // this node.
            if (!cursor.ok()) {
                // The node's remaining entries lie past the end.
                ++m_damagedNodes;
                return;
            }
        }
    }

    void readIndexEntry(BigEndianCursor &cursor, int depth)
    {
        cursor.skip(8);
        const quint32 child = cursor.uint32();
        if (cursor.ok())
            parseTreeNode(child, depth + 1);
    }

    void readLeafEntry(BigEndianCursor &cursor)
    {
        HunkEntry entry;
        entry.type = cursor.uint32();
        entry.id = cursor.uint32();
        entry.offset = cursor.uint32();
        const qint32 length = cursor.int32();
        cursor.skip(8);
        // An entry cut short is not listed as a hunk; the caller sees the failed cursor and counts
        // the node.
        if (!cursor.ok())
            return;
        // A negative type word marks a free entry.
        if (qint32(entry.type) < 0)
            return;
        // Tested before the span, so a hunk past the limit is reported as PastTheMostRead even if
        // its data also lies outside the file.
        if (isFull()) {
            passOver(entry.type, OV4HunkFile::PassedOverHunk::Why::PastTheMostRead);
            return;
        }
        // Added in 64 bits, since a 32-bit offset plus a length could wrap. OV4Hunk::hunkData()
        // slices without a check and relies on this one.
        if (length < 0 || qint64(entry.offset) + length > m_contents.size()) {
            passOver(entry.type, OV4HunkFile::PassedOverHunk::Why::Damaged);
            return;
        }
        entry.length = length;
        m_entries.append(entry);
    }

    void passOver(quint32 type, OV4HunkFile::PassedOverHunk::Why why)
    {
        // The count of hunks taken so far gives the place: after three, hunksBefore is 3, and
        // several passed over in a row share that number.
        m_passedOver.append({m_entries.size(), type, why});
    }

    bool isFull() const { return m_entries.size() >= m_maximumHunks; }

    QByteArrayView m_contents;
    int m_maximumHunks;
    PastTheMost m_pastTheMost;
    QSet<quint64> m_visited;
    QList<HunkEntry> m_entries;
    QList<OV4HunkFile::PassedOverHunk> m_passedOver;
    int m_entriesRead = 0;
    int m_damagedNodes = 0;
};

bool rootNodeFits(QByteArrayView contents)
{
    BigEndianCursor cursor(contents, OV4HunkFile::RootNodeOffset);
    const quint16 kind = cursor.uint16();
    cursor.skip(8);
    const qsizetype count = cursor.uint16();
    const qsizetype entrySize = kind == IndexNodeKind ? IndexEntrySize : LeafEntrySize;
    // A leaf root with 10 entries needs 10 * 24 = 240 bytes after its 12-byte node header.
    return cursor.ok() && count > 0 && count * entrySize <= cursor.bytesLeft();
}

} // namespace

std::optional<OV4HunkFile> OV4HunkFile::fromContents(const QByteArray &contents, const QString &path)
{
    BigEndianCursor cursor(contents);
    OV4HunkFile file;
    file.m_fileVersion = cursor.int32();
    file.m_fileSize = cursor.int32();
    file.m_fileUsed = cursor.int32();
    file.m_fileNodes = cursor.int32();
    file.m_fileHunks = cursor.int32();
    // Only the presence of the five header words is required; their values are kept without being
    // compared with the contents.
    if (!cursor.ok())
        return std::nullopt;
    file.m_path = path;
    file.m_contents = contents;

    HunkTreeWalker walker(contents, MaximumLegacyHunks, PastTheMost::Listed);
    walker.walk(RootNodeOffset);
    file.m_passedOver = walker.passedOver();
    file.m_damagedNodes = walker.damagedNodes();
    file.m_hunks.reserve(walker.entries().size());
    for (const HunkEntry &entry : walker.entries())
        file.m_hunks.append(OV4Hunk(entry.type, entry.id, entry.offset, contents, entry.length));
    return file;
}

std::optional<OV4HunkFile> OV4HunkFile::openFileWithPath(const QString &path, const std::atomic_bool *stop)
{
    const std::variant<QByteArray, QString> contents =
        BoundedFile::read(path, MaximumLegacyFileSize, BoundedFile::Links::Followed, stop);
    // The other alternative is a string, which is dropped here: the caller learns only that there
    // is no file.
    if (!std::holds_alternative<QByteArray>(contents))
        return std::nullopt;
    return fromContents(std::get<QByteArray>(contents), path);
}

bool OV4HunkFile::looksLikeOV4Contents(QByteArrayView contents)
{
    if (!rootNodeFits(contents))
        return false;
    HunkTreeWalker walker(contents, 1, PastTheMost::Stop);
    walker.walk(RootNodeOffset);
    return !walker.entries().isEmpty();
}

bool OV4HunkFile::isOV4File(const QString &path)
{
    std::variant<std::unique_ptr<QFile>, QString> opened = BoundedFile::open(path, MaximumLegacyFileSize);
    if (!std::holds_alternative<std::unique_ptr<QFile>>(opened))
        return false;
    QFile &file = *std::get<std::unique_ptr<QFile>>(opened);
    // At 512 bytes or fewer there is no root node, and an empty file is never mapped.
    if (file.size() <= RootNodeOffset)
        return false;
    // Mapped, so only the pages the tree touches are read.
    uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return false;
    const bool recognised = looksLikeOV4Contents(QByteArrayView(mapped, file.size()));
    // Only a bool outlives the mapping, so nothing refers to its pages after this.
    file.unmap(mapped);
    return recognised;
}

std::optional<QByteArrayView> OV4HunkFile::dataForType(const QString &type, quint32 id) const
{
    for (const OV4Hunk &hunk : m_hunks) {
        // The ID is compared first because hunkType() builds a new string on each call.
        if (hunk.hunkID() == id && hunk.hunkType() == type)
            return hunk.hunkData();
    }
    return std::nullopt;
}
