#pragma once

#include "exchange/legacy/readers/OV4Hunk.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>
#include <optional>

// The container of an old document: a header, an index tree from offset 512
// whose leaves list the hunks, and the hunks themselves. Read only.
//
// The tree is walked depth first, entries in order. What lies outside the
// file (a node, an entry, a hunk) is skipped and counted, and the rest is
// still read; so are nodes below the deepest level and nodes already
// visited (cycles end). Hunks past the most a document is read for
// (LegacyReadLimits.h) are listed as passed over, as are hunks outside the
// file, so that what they held can be told.
class OV4HunkFile
{
public:
    static constexpr qsizetype HeaderSize = 20;
    static constexpr qsizetype RootNodeOffset = 512;

    // A hunk the index lists that was not read.
    struct PassedOverHunk
    {
        enum class Why {
            // Its data lies outside the file.
            Damaged,
            // It comes after the most hunks a document is read for.
            PastTheMostRead,
        };
        // The hunks read before it, in the walk's order.
        qsizetype hunksBefore;
        quint32 type;
        Why why;
    };

    // None when the bytes are too few for the header.
    static std::optional<OV4HunkFile> fromContents(const QByteArray &contents, const QString &path = {});
    // None when the file cannot be read, is too large, or is too short, or
    // `stop` was set while it was read (BoundedFile).
    static std::optional<OV4HunkFile> openFileWithPath(const QString &path, const std::atomic_bool *stop = nullptr);

    // Recognition by content, since nothing else tells an old document on
    // this system: the root node lies inside the file, its entries fit, and
    // at least one hunk lies inside the file.
    static bool looksLikeOV4Contents(QByteArrayView contents);
    // The same for a file, read only as far as the tree needs.
    static bool isOV4File(const QString &path);

    QString path() const { return m_path; }
    const QByteArray &contents() const { return m_contents; }
    qint32 fileVersion() const { return m_fileVersion; }
    qint32 fileSize() const { return m_fileSize; }
    qint32 fileUsed() const { return m_fileUsed; }
    qint32 fileNodes() const { return m_fileNodes; }
    qint32 fileHunks() const { return m_fileHunks; }
    const QList<OV4Hunk> &hunks() const { return m_hunks; }
    // Nodes, entries and hunks passed over.
    int skippedCount() const { return m_damagedNodes + int(m_passedOver.size()); }
    const QList<PassedOverHunk> &passedOverHunks() const { return m_passedOver; }
    // Nodes that could not be read: outside the file or cut short by its
    // end, too deep, visited before, or past the most entries a tree is
    // read for. What they list is not known.
    int damagedNodes() const { return m_damagedNodes; }

    // The data of the first hunk of that type and ID; none without one.
    std::optional<QByteArrayView> dataForType(const QString &type, quint32 id) const;

private:
    OV4HunkFile() = default;

    QString m_path;
    QByteArray m_contents;
    qint32 m_fileVersion = 0;
    qint32 m_fileSize = 0;
    qint32 m_fileUsed = 0;
    qint32 m_fileNodes = 0;
    qint32 m_fileHunks = 0;
    QList<OV4Hunk> m_hunks;
    QList<PassedOverHunk> m_passedOver;
    int m_damagedNodes = 0;
};
